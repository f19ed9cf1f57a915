// The window's side of the peer link, against a scripted link: what the player sees
// and what the window asks the link to send.
#include "formfixture.h"
#include "timeout.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The link here is a script. acceptPeer, receive and deliver play the other side's part, while
// sent, attempts and pendingText show what the window asked for. Each entry in attemptResults
// settles one attempt to connect: an empty string is success, a text is the error, and nullopt
// leaves the attempt open.
class TestPeerLink : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so the link, the log and the files in the fixture's
    // folder start fresh.
    void init()
    {
        m_f = std::make_unique<FormFixture>();
        m_f->writeCodeFile({1, 3, 3, 8}); // gbbs
    }
    void cleanup() { m_f.reset(); }

    // Listening side.

    void aPeerConnectsAndSendsAHiddenCode()
    {
        TForm19 &form = m_f->form();
        // The mark is set so that the checks below can see it go: a peer's arrival ends the game
        // against the computer.
        ui(form).Computer1->trigger();
        QVERIFY(ui(form).FileListenItem->isChecked());
        m_f->link.acceptPeer();
        QCOMPARE(m_f->dialogs.messages, QStringList{"verbonden.."});
        QVERIFY(!ui(form).FileListenItem->isChecked());
        QVERIFY(!ui(form).Computer1->isChecked());
        QCOMPARE(m_f->sound.beeps, 1);

        // Marked once more, because a received hidden code has to clear it too, apart from the
        // connection.
        ui(form).Computer1->trigger();
        m_f->link.receive("gbbs");
        QCOMPARE(m_f->state().HiddenCode, QByteArray("gbbs"));
        QCOMPARE(m_f->log.events.mid(m_f->log.events.size() - 2),
                 (QStringList{"beep", "message: Verborgen code ontvangen"}));
        QVERIFY(!ui(form).Computer1->isChecked());
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("----"));
    }

    // The same line means different things by role. "!" starts a try only when the maker's mark is
    // on; in the other cases the first four bytes are kept as the hidden code.
    void receivedLines_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("hidden");
        QTest::addColumn<QByteArray>("row1");
        QTest::newRow("a try for the code maker") << true << QByteArray("!gbbo") << QByteArray() << QByteArray("gbbo");
        // The "!" is then an ordinary byte and takes one of the four places, so !rgby is kept as
        // !rgb and the y is lost.
        QTest::newRow("a try for a breaker is a hidden code") << false << QByteArray("!rgby") << QByteArray("!rgb") << QByteArray("----");
        QTest::newRow("a code line for the maker is a hidden code") << true << QByteArray("gbbs") << QByteArray("gbbs") << QByteArray("----");
        // A short code is stored as it came, without filling up to four.
        QTest::newRow("short hidden code") << false << QByteArray("gb") << QByteArray("gb") << QByteArray("----");
        QTest::newRow("long hidden code") << false << QByteArray("gbbsy") << QByteArray("gbbs") << QByteArray("----");
        // These bytes are not valid UTF-8, so a detour through such a text would change them. The
        // last escape ends before the s, which makes four bytes in all.
        QTest::newRow("8-bit bytes stay single bytes") << false << QByteArray("\xe9\xff\x80s") << QByteArray("\xe9\xff\x80s") << QByteArray("----");
    }
    void receivedLines()
    {
        QFETCH(bool, maker);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, hidden);
        QFETCH(QByteArray, row1);
        TForm19 &form = m_f->form();
        // The mark is set directly. Triggering CodeMaker1 would also hand the code to the link,
        // and the check that nothing was sent would fail.
        m_f->setMarks([&](ModeMarks &m) { m.codeMaker = maker; });
        m_f->link.acceptPeer();
        // lineApplied comes once for each line, whatever the line turned out to be, so one line
        // must give one signal.
        QSignalSpy applied(&form, &TForm19::lineApplied);
        m_f->link.receive(line);
        QCOMPARE(applied.size(), 1);
        QCOMPARE(m_f->state().HiddenCode, hidden);
        QCOMPARE(m_f->state().TryCodes[1], row1);
        // Nothing is ever sent in reply.
        QVERIFY(m_f->link.sent.isEmpty());
    }

    void theMakerScoresTheOpponentsTry()
    {
        TForm19 &form = m_f->form();
        m_f->setMarks([&](ModeMarks &m) { m.codeMaker = true; });
        m_f->link.acceptPeer();
        // The code file holds gbbs, so gbbo has three right places and an o that is not in the
        // code: rrr-.
        m_f->link.receive("!gbbo");
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("gbbo"));
        QCOMPARE(m_f->pegs(1), QByteArray("rrr-"));
        QCOMPARE(m_f->rowLetters(1), QByteArray("gbbo"));
        QCOMPARE(m_f->rowPegColors(1), QByteArray("rrr-"));
        QVERIFY(m_f->log.events.contains("play video sync"));
        QVERIFY(ui(form).Save1->isEnabled());
    }

    void theBreakersTryGoesToThePeer()
    {
        m_f->link.acceptPeer();
        // The accented letter is one byte in Latin-1 and has to leave as that byte. The "!" goes
        // along, since it tells the receiving side that this is a try.
        m_f->setCodeLine(QString::fromLatin1("!rgb\xe9"));
        m_f->clickToevoegen();
        QCOMPARE(m_f->link.sent, QList<QByteArray>{"!rgb\xe9"});
    }

    // Without a peer the maker's code waits in the link as its one pending line, already turned
    // from the file's numbers into letters. It is sent as soon as a peer is accepted.
    void aCodeMadePendingEarlierLeavesWhenAPeerConnects()
    {
        ui(m_f->form()).CodeMaker1->trigger();
        QCOMPARE(m_f->dialogs.messages, QStringList{"Spel Verzonden..."});
        QCOMPARE(m_f->link.pendingText(), QByteArray("gbbs"));
        m_f->link.acceptPeer();
        QCOMPARE(m_f->link.sent, QList<QByteArray>{"gbbs"});
    }

    // An error on the accepted connection gives a general message and then one with the details.
    // The disconnect that follows adds a beep and no box.
    void theServerConnectionsEndsWithTwoMessagesOnAnError()
    {
        m_f->link.acceptPeer();
        m_f->link.deliver({PeerEvent::Kind::ServerError, "Regel langer dan 16384 bytes."});
        m_f->link.deliver({PeerEvent::Kind::ServerDisconnected, {}});
        QCOMPARE(m_f->log.events.mid(m_f->log.events.size() - 4),
                 (QStringList{"message: verbonden..", "message: 500-Onbekende Interne Fout",
                              "message: 500 Regel langer dan 16384 bytes.", "beep"}));
    }

    void aTwoLineErrorIsShownOnOneLine()
    {
        // The carriage return and line feed together become a single space, and "500 " is put in
        // front.
        m_f->link.deliver({PeerEvent::Kind::ServerError, "Socket Error # 104\r\nConnection reset by peer"});
        QCOMPARE(m_f->dialogs.messages.last(), QStringLiteral("500 Socket Error # 104 Connection reset by peer"));
    }

    void anEmptyLineIsIgnoredAndFailingLinesAreNotShown()
    {
        TForm19 &form = m_f->form();
        m_f->setMarks([&](ModeMarks &m) { m.codeMaker = true; });
        QFile::remove(m_f->path("code")); // scoring the try will fail
        // Qt Test fails the test if this warning never comes, so the line both keeps the output
        // quiet and checks that the failure is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^kodarix: a line of the other player could not be applied: .+"));
        m_f->link.acceptPeer();
        QSignalSpy applied(&form, &TForm19::lineApplied);
        m_f->link.receive("");
        m_f->link.receive("!gbbo");
        // The empty line and the failed one both count as applied. Without the signal for a failed
        // line, the lines behind it could wait for ever.
        QCOMPARE(applied.size(), 2);
        // The try was stored before scoring failed on the missing file.
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("gbbo"));
        m_f->link.receive("gbbs");
        QCOMPARE(applied.size(), 3);
        QCOMPARE(m_f->state().HiddenCode, QByteArray("gbbs"));
        // The missing file is not mentioned here, while a player who adds a try himself does get
        // "File not found" in a box.
        QCOMPARE(m_f->dialogs.messages, (QStringList{"verbonden..", "Verborgen code ontvangen"}));
    }

    void linesWaitWhileAMessageOfAnEarlierLineIsOpen()
    {
        m_f->link.acceptPeer();
        QByteArray seenWhileOpen;
        m_f->dialogs.whileMessageShown = [&](const QString &text) {
            // The held line brings up the same message later and this callback runs again. By then
            // seenWhileOpen is filled, so no further line is sent and the exchange ends.
            if (text != "Verborgen code ontvangen" || !seenWhileOpen.isEmpty())
                return;
            // The box "stays open": the next line arrives meanwhile.
            m_f->link.receive("ryop");
            seenWhileOpen = m_f->state().HiddenCode;
        };
        m_f->link.receive("gbbs");
        // Both lines have been applied once receive returns: gbbs first, as seen while its box was
        // open, then ryop.
        QCOMPARE(m_f->state().HiddenCode, QByteArray("ryop"));
        QCOMPARE(seenWhileOpen, QByteArray("gbbs"));
        QCOMPARE(m_f->dialogs.messages.count("Verborgen code ontvangen"), 2);
    }

    void luisterenWhileListeningOnlySetsTheMark()
    {
        TForm19 &form = m_f->form();
        // The state says "not listening" while the link does listen. Choosing the item brings the
        // mark back in line and must not start listening again or show a message.
        m_f->setState([&](GameState &s) { s.listening = false; });
        ui(form).FileListenItem->trigger();
        QVERIFY(ui(form).FileListenItem->isChecked());
        QVERIFY(m_f->link.isListening());
        QVERIFY(m_f->dialogs.messages.isEmpty());
    }

    void verbrekenStopsListeningAndDropsThePendingLine()
    {
        TForm19 &form = m_f->form();
        m_f->link.setPending("!rgby");
        ui(form).Disconnect1->trigger();
        QVERIFY(!m_f->link.isListening());
        QVERIFY(ui(form).FileListenItem->isChecked()); // the mark stays
        QVERIFY(!m_f->link.hasPending());
        // No connection was open, so there was nothing to beep for; only listening stopped.
        QCOMPARE(m_f->sound.beeps, 0);
        ui(form).FileListenItem->trigger();
        QVERIFY(m_f->link.isListening());
    }

    // A port that cannot be opened gives the link's own text as a message, and the mark stays as
    // it was before, here off. Once the cause is gone, the same item listens again without a
    // restart.
    void luisterenThatFailsReportsAndKeepsTheMark()
    {
        TForm19 &form = m_f->form();
        // The link has to stop first: while it still listens, choosing the item would only set the
        // mark and never reach the error.
        ui(form).Disconnect1->trigger();
        m_f->setState([&](GameState &s) { s.listening = false; });
        const QString taken = QStringLiteral("Poort 1200 is al in gebruik, door een ander programma of een andere kopie "
                                             "van Kodarix. Start het spel met een andere poort, bijvoorbeeld: kodarix "
                                             "--port 1210");
        m_f->link.listenError = taken;
        ui(form).FileListenItem->trigger();
        QCOMPARE(m_f->dialogs.messages, QStringList{taken});
        QVERIFY(!ui(form).FileListenItem->isChecked());
        QVERIFY(!m_f->link.isListening());

        m_f->link.listenError.reset();
        ui(form).FileListenItem->trigger();
        QVERIFY(m_f->link.isListening());
        QVERIFY(ui(form).FileListenItem->isChecked());
    }

    // Connecting side.

    void verbindenConnectsToHostAndPort_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("attempt");
        QTest::newRow("IPv4 and port") << "127.0.0.1:1201" << "127.0.0.1 1201";
        // Without a port the default 1200 is used. An IPv6 address has colons of its own, so it is
        // taken whole unless brackets set it apart from the port.
        QTest::newRow("a name") << "localhost" << "localhost 1200";
        QTest::newRow("IPv6") << "::1" << "::1 1200";
        QTest::newRow("IPv6 and port") << "[::1]:1201" << "::1 1201";
    }
    void verbindenConnectsToHostAndPort()
    {
        QFETCH(QString, typed);
        QFETCH(QString, attempt);
        TForm19 &form = m_f->form();
        m_f->dialogs.inputs.push_back(typed);
        // The empty string makes the attempt succeed at once, before a wait box is needed.
        m_f->link.attemptResults.push_back(QString());
        m_f->setMarks([&](ModeMarks &m) { m.computer = true; });
        // A line left over from listening. Connecting has to drop it, or the new peer would get a
        // code it did not ask for.
        m_f->link.setPending("gbbs");

        ui(form).FileConnectItem->trigger();

        QCOMPARE(m_f->link.attempts, QStringList{attempt});
        QCOMPARE(m_f->dialogs.inputRequests.size(), 1);
        QCOMPARE(m_f->dialogs.inputRequests[0].caption, QStringLiteral("IP-adres"));
        QCOMPARE(m_f->dialogs.inputRequests[0].prompt, QStringLiteral("Server adres om naar te verbinden: "));
        QCOMPARE(m_f->dialogs.inputRequests[0].value, QString());
        QCOMPARE(m_f->dialogs.inputRequests[0].maxLength, 255);
        QCOMPARE(m_f->readFile("host.txt"), typed.toLatin1());
        QCOMPARE(m_f->dialogs.messages, QStringList{"verbonden.."});
        QCOMPARE(m_f->sound.beeps, 1);
        QVERIFY(!ui(form).FileListenItem->isChecked());
        QVERIFY(!ui(form).Computer1->isChecked());
        // A copy of the game is on one side of a connection only: connecting gives up listening.
        QVERIFY(!m_f->link.isListening());
        QVERIFY(m_f->link.clientReceiving);
        // The code made pending before the connection is not sent on it.
        QVERIFY(m_f->link.sent.isEmpty());
        QVERIFY(!m_f->link.hasPending());
        // No wait box for an attempt that ends at once.
        QVERIFY(!m_f->log.events.join('\n').contains("wait:"));
        // Without "host.txt" the next "Verbinden..." offers the address typed last.
        QVERIFY(QFile::remove(m_f->path("host.txt")));
        // nullopt stands for "Annuleren". The prompt still appears, and its filled-in value is
        // what the check looks at.
        m_f->dialogs.inputs.push_back(std::nullopt);
        ui(form).FileConnectItem->trigger();
        QCOMPARE(m_f->dialogs.inputRequests.last().value, typed);
    }

    // A second "Verbinden..." asks for the address but then reports the open connection. No new
    // attempt reaches the link, and a try still goes out over the old one.
    void verbindenWhileConnectedKeepsTheConnection()
    {
        TForm19 &form = m_f->form();
        m_f->connectWindow();
        m_f->dialogs.inputs.push_back(QStringLiteral("127.0.0.1:1201"));
        ui(form).FileConnectItem->trigger();
        QCOMPARE(m_f->dialogs.inputRequests.last().value, QStringLiteral("127.0.0.1:1201")); // from host.txt
        QCOMPARE(m_f->dialogs.messages.last(), QStringLiteral(">>>kon niet verbinden: Already connected."));
        QCOMPARE(m_f->link.attempts.size(), 1);
        QVERIFY(m_f->link.isClientConnected());
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        QCOMPARE(m_f->link.sent, QList<QByteArray>{"!rgby"});

        // "Verbinding Verbreken": one beep.
        const int beeps = m_f->sound.beeps;
        ui(form).Disconnect1->trigger();
        QCOMPARE(m_f->sound.beeps, beeps + 1);
        QVERIFY(!m_f->link.isClientConnected());
        // Choosing it again with nothing to close must stay silent.
        ui(form).Disconnect1->trigger();
        QCOMPARE(m_f->sound.beeps, beeps + 1); // no connection was open
    }

    // Just the first line of the file is offered, without its carriage return and line feed.
    void hostFileGivesTheAddressWithoutItsLineEnd()
    {
        m_f->writeFile("host.txt", "127.0.0.1:1\r\nignored\r\n");
        m_f->dialogs.inputs.push_back(std::nullopt);
        ui(m_f->form()).FileConnectItem->trigger();
        QCOMPARE(m_f->dialogs.inputRequests.last().value, QStringLiteral("127.0.0.1:1"));
        QCOMPARE(m_f->readFile("host.txt"), QByteArray("127.0.0.1:1\r\nignored\r\n")); // Cancel writes nothing
    }

    // A "host.txt" that is a link is not written through: it says so, and connects all the
    // same.
    void aHostFileThatIsALinkIsNotWrittenThrough()
    {
        QTemporaryDir elsewhere;
        const QString target = QDir(elsewhere.path()).filePath("target");
        // The target does not exist, so a write through the link would create it. Its absence at
        // the end shows that nothing was written there.
        QVERIFY(QFile::link(target, m_f->path("host.txt")));
        m_f->dialogs.inputs.push_back(QStringLiteral("127.0.0.1:1201"));
        m_f->link.attemptResults.push_back(QString());
        ui(m_f->form()).FileConnectItem->trigger();
        QCOMPARE(m_f->dialogs.messages, (QStringList{"host.txt is een symbolische koppeling: Kodarix schrijft er niet doorheen.",
                                                     "verbonden.."}));
        QCOMPARE(m_f->link.attempts, QStringList{"127.0.0.1 1201"});
        QVERIFY(!QFileInfo::exists(target));
    }

    // Listening and the pending line are given up for the prompt already, and cancelling does not
    // bring them back. No address is stored and no attempt is made.
    void cancelLeavesTheCopyNeitherListeningNorConnected()
    {
        TForm19 &form = m_f->form();
        m_f->link.setPending("!rgby");
        m_f->dialogs.inputs.push_back(std::nullopt);
        ui(form).FileConnectItem->trigger();
        QVERIFY(!m_f->link.isListening());
        QVERIFY(!ui(form).FileListenItem->isChecked());
        QVERIFY(!m_f->link.hasPending());
        QVERIFY(m_f->link.attempts.isEmpty());
        // "<missing>" is what the fixture's readFile gives for a file that is not there, so it
        // differs from an empty file.
        QCOMPARE(m_f->readFile("host.txt"), QByteArray("<missing>"));
        QVERIFY(m_f->dialogs.messages.isEmpty());
    }

    void aFailedAttemptIsReported_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << "127.0.0.1:1201" << "Verbinding is geweigerd"
                                 << ">>>kon niet verbinden: Verbinding is geweigerd";
        QTest::newRow("timed out") << "192.0.2.1" << "Geen verbinding binnen 10 seconden."
                                   << ">>>kon niet verbinden: Geen verbinding binnen 10 seconden.";
        // The port is refused while the text is read. The empty result would mean success if the
        // link were asked, so the error message shows that it was not.
        QTest::newRow("bad port") << "127.0.0.1:port" << "" << ">>>kon niet verbinden: Ongeldig poortnummer: port";
    }
    void aFailedAttemptIsReported()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(QString, message);
        m_f->dialogs.inputs.push_back(typed);
        m_f->link.attemptResults.push_back(error);
        ui(m_f->form()).FileConnectItem->trigger();
        QCOMPARE(m_f->dialogs.messages, QStringList{message});
        QVERIFY(!m_f->link.isClientConnected());
        QVERIFY(!m_f->link.isListening());
        // The address is stored even when the attempt fails, a wrong port included, so the player
        // can correct it the next time instead of typing it again.
        QCOMPARE(m_f->readFile("host.txt"), typed.toLatin1());
    }

    void aSlowAttemptShowsABoxThatCancels()
    {
        m_f->dialogs.inputs.push_back(QStringLiteral("[::1]:1201"));
        m_f->link.attemptResults.push_back(std::nullopt); // never ends by itself
        m_f->dialogs.waitAnswers.push_back(false);       // "Annuleren"
        ui(m_f->form()).FileConnectItem->trigger();
        // The box shows the address as typed, brackets and all, while the link gets host and port
        // apart. The box comes after the attempt has begun, and cancelling it aborts the attempt
        // without a message.
        QCOMPARE(m_f->log.events.mid(m_f->log.events.size() - 3),
                 (QStringList{"connect: ::1 1201", "wait: Verbinden met [::1]:1201... [Annuleren]",
                              "connect aborted"}));
        QVERIFY(m_f->dialogs.messages.isEmpty());
        QVERIFY(!m_f->link.isConnecting());
        QVERIFY(!m_f->link.isClientConnected());
    }

    void aSlowAttemptThatSucceedsClosesItsBox()
    {
        m_f->dialogs.inputs.push_back(QStringLiteral("localhost"));
        m_f->link.attemptResults.push_back(std::nullopt);
        // While the box is open the attempt succeeds.
        m_f->dialogs.whileWaiting = [&] {
            // The script plays a successful attempt: the link's state changes first and the signal
            // follows, so that whoever handles the signal finds the connection open.
            m_f->link.connecting = false;
            m_f->link.clientConnected = true;
            // An empty string in the signal means success; a text would be reported as an error.
            emit m_f->link.attemptFinished(QString());
        };
        ui(m_f->form()).FileConnectItem->trigger();
        QCOMPARE(m_f->dialogs.messages, QStringList{"verbonden.."});
        QVERIFY(m_f->link.clientReceiving);
    }

    // The window is closed from inside the wait box. The attempt has to end before the question
    // about the history appears, so that the two boxes are not open together.
    void closingTheWindowWhileConnectingEndsTheAttemptThenAsks()
    {
        TForm19 &form = m_f->form();
        // Without a change in the history the window would close without asking, and the order
        // could not be seen.
        m_f->setState([](GameState &s) { s.historyChanged = true; });
        m_f->dialogs.answers.push_back(Dialogs::Answer::No);
        m_f->dialogs.inputs.push_back(QStringLiteral("127.0.0.1"));
        m_f->link.attemptResults.push_back(std::nullopt);
        m_f->dialogs.whileWaiting = [&] { form.close(); };
        ui(form).FileConnectItem->trigger();
        QCOMPARE(m_f->log.events.mid(m_f->log.events.size() - 3),
                 (QStringList{"wait: Verbinden met 127.0.0.1... [Annuleren]", "connect aborted",
                              "question: Console geschiedenis is veranderd.\nWil je de gegevens opslaan?"}));
        QVERIFY(!form.isVisible());
        QVERIFY(m_f->dialogs.messages.isEmpty());
    }

    void thePeerEndingTheConnectionBeeps()
    {
        m_f->connectWindow();
        m_f->link.receive("gbbs");
        // The script clears the state before it delivers the event, as the connection is already
        // gone when the window hears of it.
        m_f->link.clientConnected = false;
        m_f->link.deliver({PeerEvent::Kind::ClientEnded, {}});
        // The end of the connection adds one beep and no box, and the received code stays, so the
        // game on the board can go on.
        QCOMPARE(m_f->sound.beeps, 3); // connected, hidden code, end
        QCOMPARE(m_f->state().HiddenCode, QByteArray("gbbs"));
    }

    void onlyAMoveToAnotherNonModalWindowDisconnects()
    {
        m_f->connectWindow();
        QVERIFY(m_f->link.isClientConnected());
        // Connecting has beeped already, so the later checks compare with this number rather than
        // with zero.
        const int beeps = m_f->sound.beeps;

        // A modal box takes the focus and gives it back: the connection stays.
        QVERIFY(m_f->passFocusThroughAModalBox());
        // The deactivation check runs from the event loop: a later zero timer follows it.
        bool marker = false;
        QTimer::singleShot(0, [&] { marker = true; });
        QTRY_VERIFY_WITH_TIMEOUT(marker, kTimeout);
        QVERIFY(m_f->link.isClientConnected());
        QCOMPARE(m_f->sound.beeps, beeps);

        // Another, non-modal window of the program: the connection is dropped.
        QWidget other;
        // The widget has no parent and is not modal, which makes it a separate window that can
        // take the focus for good.
        other.show();
        other.activateWindow();
        // Waits until the window system has really moved the focus; the link is looked at after
        // that, since the drop follows from the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &other, kTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!m_f->link.isClientConnected(), kTimeout);
        QCOMPARE(m_f->sound.beeps, beeps + 1);
    }

private:
    // Owned by the test object but replaced in init, so a form and its link never outlive the test
    // that used them.
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestPeerLink)
#include "tst_peerlink.moc"
