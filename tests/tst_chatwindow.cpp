// Kodarix Chat's window with a scripted link and scripted boxes.
#include "chat/chatlink.h"
#include "chat/chatwindow.h"
#include "chat/notifications.h"
#include "chat/qtchatlink.h"
#include "fakes.h"
#include "files/workingfiles.h"
#include "rawpeers.h"
#include "timeout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// The link's far side is the test's.
class FakeChatLink : public ChatLink
{
public:
    bool listen(QString *) override { return true; }
    quint16 port() const override { return 1201; }
    void setName(const QString &playerName) override { name = playerName; }
    void connectTo(const QString &host, quint16 port) override
    {
        // The attempt is noted before any result is reported, as host and port with a space
        // between, so an IPv6 host stays readable: "::1" and 1301 give "::1 1301".
        attempts << QStringLiteral("%1 %2").arg(host).arg(port);
        // With a result set, the attempt ends inside this call, before connectTo() returns. With
        // the optional reset nothing is emitted, so the window has to wait.
        if (attemptResult)
            finishAttempt(*attemptResult);
    }
    void cancelAttempt() override { cancelled = true; }
    void disconnectPartner() override
    {
        // The flag is cleared before the signal, so a slot that asks hasPartner() already gets
        // false. Without a partner nothing is emitted.
        if (partner) {
            partner = false;
            emit partnerLeft(QStringLiteral("Niet verbonden"));
        }
    }
    bool hasPartner() const override { return partner; }
    bool send(const QString &text) override
    {
        // The limit counts UTF-8 bytes, not characters: 4096 times "a" passes, while 2049 times
        // "é", at two bytes each, makes 4098 and is refused. A refused text does not reach the
        // list of sent ones.
        if (!partner || text.toUtf8().size() > 4096)
            return false;
        sent << text;
        return true;
    }

    // An empty error means success. The window then hears attemptFinished first and partnerJoined
    // second, with Bob's address instead of the host that was asked for.
    void finishAttempt(const QString &error)
    {
        emit attemptFinished(error);
        if (error.isEmpty())
            join(QStringLiteral("Bob"), QStringLiteral("192.0.2.7"));
    }
    void join(const QString &who, const QString &host)
    {
        partner = true;
        emit partnerJoined(who, host);
    }
    // This is the partner's own departure: unlike disconnectPartner(), it emits without looking
    // whether there was a partner, and the test chooses the reason.
    void leave(const QString &reason)
    {
        partner = false;
        emit partnerLeft(reason);
    }

    QString name;
    QStringList attempts;
    QStringList sent;
    bool partner = false;
    bool cancelled = false;
    // How an attempt ends at once; nothing leaves it under way.
    std::optional<QString> attemptResult = QString();
};

// The notification service's side is the test's: it answers when told to.
class FakeNotificationService : public NotificationService
{
public:
    void show(quint32 replacesId, const QString &summary, const QString &body,
              std::function<void(quint32 id)> shown) override
    {
        // Summary and body go in together in one arg() call, so a "%3" inside a summary is kept as
        // text and not filled in with the body.
        requests << QStringLiteral("%1 %2 | %3").arg(replacesId).arg(summary, body);
        // The callback is kept and not called, so the request stays under way until the test calls
        // answer().
        unanswered.push_back(std::move(shown));
    }
    // Answers go to the oldest request first, and one must be waiting. The callback is taken off
    // the list before it runs, because it may call show() again and add the next one.
    void answer(quint32 id) { unanswered.takeFirst()(id); }

    QStringList requests;
    QList<std::function<void(quint32)>> unanswered;
};

} // namespace

// Signals of the fakes reach the window by direct calls in the same thread, so most tests check
// the outcome on the next line. Waits are needed only for window activation, real sockets and the
// notifications' timer.
class TestChatWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The variable must be set before the window is made, so that settings kept under the
        // user's configuration directory land in a temporary one. That directory serves the whole
        // run: unlike m_dir, it is not emptied between tests.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path()));
        m_dir = std::make_unique<QTemporaryDir>();
        m_files = std::make_unique<WorkingFiles>(m_dir->path());
        m_log = std::make_unique<EventLog>();
        m_dialogs = std::make_unique<FakeDialogs>(*m_log);
        m_link = std::make_unique<FakeChatLink>();
        m_notifier = std::make_unique<FakeNotificationService>();
        // The window takes the fakes by reference, so it is made last, once they all exist.
        m_window = std::make_unique<ChatWindow>(*m_link, *m_dialogs, *m_files, *m_notifier);
        // The fake link's listen() reports nothing to the window, so the test itself says that
        // listening began.
        m_window->listeningStarted();
        m_window->show();
    }
    // The window goes while everything it refers to is still alive. Left to the next init(), it
    // would outlive the files, log, boxes and link that are replaced before it.
    void cleanup() { m_window.reset(); }

    void itStartsListening()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Kodarix Chat"));
        QCOMPARE(status(), QStringLiteral("Wacht op tegenspeler op poort 1201"));
        QCOMPARE(entry()->accessibleName(), QStringLiteral("Bericht"));
        QCOMPARE(conversation()->accessibleName(), QStringLiteral("Gesprek"));
        QVERIFY(conversation()->isReadOnly());
    }

    // The chat's connections, the one it took and the one it made, have the links'
    // keep-alive: a partner whose network vanished frees the place within minutes.
    void theChatsConnectionsHaveKeepAlive()
    {
        // Port 0 lets the system pick a free port, which link.port() gives once listen() has
        // succeeded. Fixed ports could clash with a chat or another test on the same machine.
        QtChatLink link(0);
        QString error;
        QVERIFY2(link.listen(&error), qPrintable(error));
        auto caller = connectPeer(QHostAddress::LocalHost, link.port());
        QVERIFY(caller);
        QVERIFY(!readBytes(*caller, 1).isEmpty()); // its greeting: the caller is taken
        std::optional<KeepAlive> keepAlive = keepAliveFacing(*caller);
        QVERIFY(keepAlive);
        QCOMPARE(*keepAlive, linksKeepAlive());

        QTcpServer partner;
        QVERIFY(partner.listen(QHostAddress::LocalHost));
        // The spy is there before the attempt starts, so a signal that comes early is counted too.
        QSignalSpy finished(&link, &ChatLink::attemptFinished);
        link.connectTo(QStringLiteral("127.0.0.1"), partner.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kTimeout);
        auto called = acceptPeer(partner);
        QVERIFY(called);
        keepAlive = keepAliveFacing(*called);
        QVERIFY(keepAlive);
        QCOMPARE(*keepAlive, linksKeepAlive());
    }

    // "Verbinden..." offers the game's last opponent and takes any form of address.
    void connectingAsksForTheAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("attempt");
        QTest::newRow("a name") << "spelcomputer" << "spelcomputer 1201";
        QTest::newRow("a name and port") << "spelcomputer:1301" << "spelcomputer 1301";
        QTest::newRow("IPv6 in brackets with a port") << "[::1]:1301" << "::1 1301";
        // Without brackets the whole text is the host: "::1" must not be split at its last colon
        // into a host and port 1. It gets the usual port 1201.
        QTest::newRow("IPv6 alone") << "::1" << "::1 1201";
    }
    void connectingAsksForTheAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, attempt);
        QFile host(m_files->path("host.txt"));
        QVERIFY(host.open(QIODevice::WriteOnly));
        // The game's port is stored here, 1200. The box is expected to offer the bare host, since
        // the chat's usual port needs no mention.
        host.write("192.0.2.7:1200");
        host.close();
        // The answer must be queued before the click: the box is asked, the attempt made and the
        // partner joined all before click() returns.
        m_dialogs->inputs.push_back(typed);
        click("Verbinden");
        QCOMPARE(m_dialogs->inputRequests.size(), 1);
        QCOMPARE(m_dialogs->inputRequests[0].value, QStringLiteral("192.0.2.7"));
        QCOMPARE(m_link->attempts, QStringList{attempt});
        // The status names the address that came with partnerJoined, not what was typed: even
        // after "spelcomputer" it reads 192.0.2.7.
        QCOMPARE(status(), QStringLiteral("Verbonden met 192.0.2.7"));
        QVERIFY(conversation()->toPlainText().endsWith("Bob doet mee."));
    }

    // An opponent whose game listens on a port of its own has its chat on the next port.
    void theOpponentsChatIsOfferedOnItsPort_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("attempt");
        // Game port 1200 leads to chat port 1201, which is the usual one and so is left out of the
        // offer. Port 41001 leads to 41002, which has to be shown.
        QTest::newRow("the usual port") << QByteArray("192.0.2.7:1200") << "192.0.2.7" << "192.0.2.7 1201";
        QTest::newRow("no port") << QByteArray("192.0.2.7") << "192.0.2.7" << "192.0.2.7 1201";
        QTest::newRow("a port of its own") << QByteArray("192.0.2.7:41001") << "192.0.2.7:41002" << "192.0.2.7 41002";
        // The offer keeps the brackets, as they part the address from port 41012. The link gets
        // the bare address and the port separately.
        QTest::newRow("IPv6 with a port of its own") << QByteArray("[2001:db8::7]:41011") << "[2001:db8::7]:41012"
                                                     << "2001:db8::7 41012";
    }
    void theOpponentsChatIsOfferedOnItsPort()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, offered);
        QFETCH(QString, attempt);
        QFile host(m_files->path("host.txt"));
        QVERIFY(host.open(QIODevice::WriteOnly));
        host.write(stored);
        host.close();
        // The offered text is typed back unchanged, as by a player who simply accepts it, so the
        // offer must also be readable as an address.
        m_dialogs->inputs.push_back(offered);
        click("Verbinden");
        QCOMPARE(m_dialogs->inputRequests.size(), 1);
        QCOMPARE(m_dialogs->inputRequests[0].value, offered);
        QCOMPARE(m_link->attempts, QStringList{attempt});
    }

    // A chat that could not listen never says it waits on that port, also after an
    // attempt that failed or was cancelled, or a partner that left.
    void aChatThatCannotListenNeverSaysItWaits()
    {
        const QString notListening = QStringLiteral("Niet verbonden: op poort 1201 luisteren lukt niet (Het adres is in "
                                                    "gebruik).");
        // init() has already reported that listening started, so this also checks that the later
        // failure replaces the waiting text.
        m_window->listeningFailed(QStringLiteral("Het adres is in gebruik"));
        QCOMPARE(status(), notListening);
        m_link->attemptResult = QStringLiteral("Verbinding is geweigerd");
        m_window->connectTo(QStringLiteral("192.0.2.7"));
        // The outcome of the attempt comes first and the lasting state after it, so the player
        // reads both why it failed and that nobody can call in.
        QCOMPARE(status(), "Kon niet verbinden met 192.0.2.7: Verbinding is geweigerd " + notListening);
        // An empty optional keeps the attempt under way, so the wait box comes up. The queued
        // false is that box's answer for "Annuleren".
        m_link->attemptResult.reset();
        m_dialogs->waitAnswers.push_back(false);
        m_window->connectTo(QStringLiteral("192.0.2.7"));
        QCOMPARE(status(), notListening);
        m_link->join(QStringLiteral("Bob"), QStringLiteral("192.0.2.7"));
        m_link->leave(QStringLiteral("De andere speler is weg."));
        QCOMPARE(status(), "De andere speler is weg. " + notListening);
    }

    // An attempt that takes a while shows "Annuleren"; pressing it ends the attempt.
    void aSlowAttemptCanBeCancelled()
    {
        m_link->attemptResult.reset();
        m_dialogs->waitAnswers.push_back(false);
        m_window->connectTo(QStringLiteral("192.0.2.7"));
        // The log holds this one event, so the attempt put up a single wait box and no box about
        // an error.
        QCOMPARE(m_log->events, QStringList{"wait: Verbinden met 192.0.2.7... [Annuleren]"});
        QVERIFY(m_link->cancelled);
        // A cancelled attempt leaves no word of failure: the status is the plain waiting text
        // again.
        QCOMPARE(status(), QStringLiteral("Wacht op tegenspeler op poort 1201"));
    }

    void aFailedAttemptSaysWhy()
    {
        m_link->attemptResult = QStringLiteral("Verbinding is geweigerd");
        m_window->connectTo(QStringLiteral("192.0.2.7"));
        QCOMPARE(status(), QStringLiteral("Kon niet verbinden met 192.0.2.7: Verbinding is geweigerd "
                                          "Wacht op tegenspeler op poort 1201"));
    }

    // Enter or "Verstuur" sends the text as typed; the conversation shows it with the
    // time and the sender's name; markup is shown as it was typed.
    void messagesBothWays()
    {
        m_window->setPlayerName(QStringLiteral("Anna"));
        QCOMPARE(m_link->name, QStringLiteral("Anna"));
        m_link->join(QStringLiteral("Bob"), QStringLiteral("::1"));
        entry()->setText(QStringLiteral("jouw beurt"));
        QTest::keyClick(entry(), Qt::Key_Return);
        entry()->setText(QStringLiteral("<b>vet</b>"));
        click("Verstuur");
        emit m_link->messageReceived(QStringLiteral("<a href=\"https://x\">nieuwe ronde?</a>"));
        // Only the two typed texts went out, unchanged. The received message is not sent back.
        QCOMPARE(m_link->sent, (QStringList{"jouw beurt", "<b>vet</b>"}));
        QVERIFY(entry()->text().isEmpty());
        const QStringList lines = conversation()->toPlainText().split(u'\n');
        // The first line tells that Bob joined, then come the two own messages and the received
        // one.
        QCOMPARE(lines.size(), 4);
        // Only the form of the time is checked, as its value depends on when the test runs. It
        // takes six characters with its space, "12:34 ", which is why mid(6) gives the rest of a
        // line.
        const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d "));
        for (const QString &line : lines)
            QVERIFY2(time.match(line).hasMatch(), qPrintable(line));
        QCOMPARE(lines[1].mid(6), QStringLiteral("Anna (jij): jouw beurt"));
        QCOMPARE(lines[2].mid(6), QStringLiteral("Anna (jij): <b>vet</b>"));
        QCOMPARE(lines[3].mid(6), QStringLiteral("Bob: <a href=\"https://x\">nieuwe ronde?</a>"));
    }

    // Both players may have the same name: one's own lines still say so, in words a
    // screen reader reads, and stand out in colour.
    void ownLinesAreToldApartFromThePartners()
    {
        m_window->setPlayerName(QStringLiteral("speler"));
        m_link->join(QStringLiteral("speler"), QStringLiteral("::1"));
        entry()->setText(QStringLiteral("hallo"));
        QTest::keyClick(entry(), Qt::Key_Return);
        emit m_link->messageReceived(QStringLiteral("hallo terug"));
        const QTextDocument *document = conversation()->document();
        // Block 0 tells that the partner joined, so the own message is block 1 and the partner's
        // block 2.
        QCOMPARE(document->blockCount(), 3);
        const QTextBlock mine = document->findBlockByNumber(1);
        const QTextBlock theirs = document->findBlockByNumber(2);
        QCOMPARE(mine.text().mid(6), QStringLiteral("speler (jij): hallo"));
        QCOMPARE(theirs.text().mid(6), QStringLiteral("speler: hallo terug"));
        // The colour is read from the first run of text in a block, so the difference has to show
        // from the very start of the line.
        const auto colour = [](const QTextBlock &block) { return block.begin().fragment().charFormat().foreground(); };
        QVERIFY(colour(mine) != colour(theirs));
    }

    // Whichever side connects, the next keys are the first message's: a space never
    // presses the button that was used last.
    void afterConnectingTheKeysGoToTheMessage_data()
    {
        QTest::addColumn<bool>("thisSide");
        QTest::newRow("this chat connects") << true;
        QTest::newRow("the partner connects") << false;
    }
    void afterConnectingTheKeysGoToTheMessage()
    {
        QFETCH(bool, thisSide);
        m_window->activateWindow();
        // A widget has the keyboard focus only while its window is active, and activation comes
        // through the event loop. Without this wait focusWidget() could be null.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get(), kTimeout));
        if (thisSide) {
            auto *button = m_window->findChild<QPushButton *>("Verbinden");
            button->setFocus(Qt::MouseFocusReason);
            m_dialogs->inputs.push_back(QStringLiteral("192.0.2.7"));
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(m_link->attempts.size(), 1);
        } else {
            // In both cases a button holds the focus beforehand, so the entry can only have it
            // afterwards if joining moved it there.
            m_window->findChild<QPushButton *>("Verbreken")->setFocus(Qt::MouseFocusReason);
            m_link->join(QStringLiteral("Bob"), QStringLiteral("::1"));
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(entry()));
        // The keys go to whichever widget has the focus, not to the entry by name. Were that still
        // a button, the space in "een spel?" would press it, and the checks below would see a lost
        // partner or a second attempt.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("een spel?"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_link->sent, QStringList{"een spel?"});
        QVERIFY(m_link->partner);
        QCOMPARE(m_link->attempts.size(), thisSide ? 1 : 0);
    }

    void withoutAPartnerNothingIsSent()
    {
        entry()->setText(QStringLiteral("hallo?"));
        click("Verstuur");
        QVERIFY(m_link->sent.isEmpty());
        // A text that was not sent stays in the entry, so the player need not type it again.
        QCOMPARE(entry()->text(), QStringLiteral("hallo?"));
        QVERIFY(status().startsWith("Niet verbonden"));
    }

    // A message while the window is not active: the title counts it, the window asks
    // for attention, and the desktop shows a notification, which later messages update
    // in place; coming back clears the count.
    void unreadMessagesAreNoticed()
    {
        m_link->join(QStringLiteral("Bob"), QStringLiteral("::1"));
        auto other = activateAnotherWindow();
        QVERIFY(QTest::qWaitForWindowActive(other.get(), kTimeout));
        emit m_link->messageReceived(QStringLiteral("ben je er?"));
        emit m_link->messageReceived(QStringLiteral("hallo"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("(2) Kodarix Chat"));
        // Two messages are counted in the title but only the first has been announced. The leading
        // 0 means that no earlier notification is replaced.
        QCOMPARE(m_notifier->requests, QStringList{"0 Kodarix Chat: Bob | ben je er?"});
        // The service gives the notification id 7, and the next request must carry it to update
        // that one in place. It may come up to a second later, hence the wait.
        m_notifier->answer(7);
        QTRY_COMPARE_WITH_TIMEOUT(m_notifier->requests.size(), 2, kTimeout);
        // The update sums up: the number of unread messages in the summary, and only the latest
        // text in the body.
        QCOMPARE(m_notifier->requests[1], QStringLiteral("7 2 nieuwe berichten van Bob | hallo"));
        // The other window has to go before the chat can be counted on to become active again.
        other.reset();
        m_window->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->windowTitle(), QStringLiteral("Kodarix Chat"), kTimeout);
    }

    // However fast the partner writes and however slowly the service answers, one
    // request is under way at a time, at most one a second, with every text escaped.
    void aFloodMakesOneNotificationAtATime()
    {
        m_link->join(QStringLiteral("<b>Eve</b>"), QStringLiteral("::1"));
        auto other = activateAnotherWindow();
        QVERIFY(QTest::qWaitForWindowActive(other.get(), kTimeout));
        for (int i = 1; i <= 1000; ++i)
            emit m_link->messageReceived(QStringLiteral("<img src=x> %1").arg(i));
        QCOMPARE(m_notifier->requests, QStringList{"0 Kodarix Chat: &lt;b&gt;Eve&lt;/b&gt; | &lt;img src=x&gt; 1"});

        // The second is due, but the service has not answered the first.
        auto *interval = m_window->findChild<MessageNotifications *>()->findChild<QTimer *>();
        // Waiting for the notifications' own timer shows that the pause is over, so from here on
        // only the missing answer holds the next request back.
        QSignalSpy due(interval, &QTimer::timeout);
        QVERIFY(due.wait(kTimeout));
        emit m_link->messageReceived(QStringLiteral("nog een"));
        QCOMPARE(m_notifier->requests.size(), 1);

        // The pause is already over, so the answer itself sets off the next request, and it can be
        // checked without waiting. It counts 1000 messages and one more, 1001, and replaces id 3.
        m_notifier->answer(3);
        QCOMPARE(m_notifier->requests,
                 (QStringList{"0 Kodarix Chat: &lt;b&gt;Eve&lt;/b&gt; | &lt;img src=x&gt; 1",
                              "3 1001 nieuwe berichten van &lt;b&gt;Eve&lt;/b&gt; | nog een"}));
        // A service that failed keeps the last id it gave.
        m_notifier->answer(0);
        emit m_link->messageReceived(QStringLiteral("en nog een"));
        // This time the answer came within the pause, so the third request follows only when the
        // timer fires. It still replaces id 3, not 0.
        QTRY_COMPARE_WITH_TIMEOUT(m_notifier->requests.size(), 3, kTimeout);
        QCOMPARE(m_notifier->requests.last(), QStringLiteral("3 1002 nieuwe berichten van &lt;b&gt;Eve&lt;/b&gt; | en nog een"));
    }

    void whenThePartnerLeavesTheStatusSaysSo()
    {
        m_link->join(QStringLiteral("Bob"), QStringLiteral("::1"));
        m_link->leave(QStringLiteral("De verbinding is verbroken: de andere kant stuurde een regel van meer dan 4096 bytes."));
        // The link's reason is shown in full, followed by the waiting text, because the chat goes
        // on listening.
        QCOMPARE(status(), QStringLiteral("De verbinding is verbroken: de andere kant stuurde een regel van meer dan "
                                          "4096 bytes. Wacht op tegenspeler op poort 1201"));
        QVERIFY(conversation()->toPlainText().endsWith("Bob is weg."));
        m_link->join(QStringLiteral("Carla"), QStringLiteral("::1"));
        click("Verbreken");
        // After the player's own "Verbreken" the status has just the waiting text. The reason that
        // disconnectPartner() gives, "Niet verbonden", does not appear.
        QCOMPARE(status(), QStringLiteral("Wacht op tegenspeler op poort 1201"));
    }

    void theNameIsRemembered()
    {
        m_window->setPlayerName(QStringLiteral("Anna"));
        // The first window is gone before the second is made, so the name can only come from what
        // was stored, and the link never serves two windows at once.
        m_window.reset();
        ChatWindow again(*m_link, *m_dialogs, *m_files, *m_notifier);
        QCOMPARE(again.findChild<QLineEdit *>("Naam")->text(), QStringLiteral("Anna"));
    }

private:
    // Another window of the desktop takes the focus from the chat.
    static std::unique_ptr<QWidget> activateAnotherWindow()
    {
        // The caller owns this window and must hold on to it: once the pointer goes, so does the
        // window that keeps the chat inactive.
        auto other = std::make_unique<QWidget>();
        other->show();
        other->activateWindow();
        return other;
    }
    // These helpers find the window's parts by object name, so renaming one in the window means
    // changing it here too.
    QString status() const { return m_window->findChild<QLabel *>("Status")->text(); }
    QLineEdit *entry() const { return m_window->findChild<QLineEdit *>("Bericht"); }
    QPlainTextEdit *conversation() const { return m_window->findChild<QPlainTextEdit *>("Gesprek"); }
    void click(const char *name)
    {
        auto *button = m_window->findChild<QPushButton *>(name);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTemporaryDir m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WorkingFiles> m_files;
    std::unique_ptr<EventLog> m_log;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<FakeChatLink> m_link;
    std::unique_ptr<FakeNotificationService> m_notifier;
    // Declared last, so it is destroyed first, before the link, boxes, files and notifier it
    // refers to.
    std::unique_ptr<ChatWindow> m_window;
};

// The macro makes the QApplication before the test object, as widgets need one. The include after
// it brings in the meta-object code for the class with Q_OBJECT in this source file.
QTEST_MAIN(TestChatWindow)
#include "tst_chatwindow.moc"
