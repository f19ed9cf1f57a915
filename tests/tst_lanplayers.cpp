// Finding the other player on the network: what this copy publishes while it listens,
// and "Spelers in het netwerk...", against a scripted network.
#include "formfixture.h"
#include "window/playersdialog.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// The two entries for ann carry one name but differ in key and address, as one copy found over
// both IPv4 and IPv6. Tests that let both appear expect them to share a row.
const LanPlayer kAnnV4{QStringLiteral("0/0/ann"), QStringLiteral("Kodarix van ann op pc1"),
                       QStringLiteral("192.168.1.7:1300")};
const LanPlayer kAnnV6{QStringLiteral("0/1/ann"), QStringLiteral("Kodarix van ann op pc1"),
                       QStringLiteral("[fe80::7%eth0]:1300")};
// Port 1200 here, against 1300 for ann, so an attempt that took its port from the wrong entry
// shows up in the comparison.
const LanPlayer kBob{QStringLiteral("0/1/bob"), QStringLiteral("Kodarix van bob op pc2"),
                     QStringLiteral("[fe80::8%eth0]:1200")};

// Reads the texts from top to bottom, so comparing the result checks the order of the rows as well
// as their names.
QStringList rows(QDialog &dialog)
{
    QStringList names;
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("PlayerList"));
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

QString status(QDialog &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("StatusLabel"))->text();
}

QPushButton *button(QDialog &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QLatin1String(name));
}

// Makes the first row whose whole text equals the name the current one. When no row matches, the
// current row stays as it was.
void select(QDialog &dialog, const QString &name)
{
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("PlayerList"));
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}

} // namespace

// A test scripts the network through m_f->players and hands its checks to whileDialogShown, which
// runs while the players' window is open. Triggering FileNetworkItem returns only after that, so
// what the window left behind (attempts, messages, host.txt) is checked below the trigger.
class TestLanPlayers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row, so no published
    // service, message or host.txt carries over from one to the next.
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup() { m_f.reset(); }

    void theServiceIsPublishedWhileTheCopyListens()
    {
        TForm19 &form = m_f->form();
        QCOMPARE(m_f->players.published, QStringLiteral(" 1200"));

        ui(form).Disconnect1->trigger();
        QCOMPARE(m_f->players.published, QString());
        ui(form).FileListenItem->trigger();
        QCOMPARE(m_f->players.published, QStringLiteral(" 1200"));

        // "Verbinden..." stops listening before it asks for the address.
        m_f->dialogs.inputs.push_back(std::nullopt);
        // The question for the address gets no answer, yet the service stays withdrawn afterwards:
        // listening is not taken up again.
        ui(form).FileConnectItem->trigger();
        QCOMPARE(m_f->players.published, QString());
        // The history also catches a service published or withdrawn twice in a row, which looking
        // at the present state alone would miss.
        QCOMPARE(m_f->players.history, (QStringList{" 1200", "withdrawn", " 1200", "withdrawn"}));
    }

    void theListFollowsTheCopiesAsTheyComeAndGo()
    {
        FakeLanPlayers &players = m_f->players;
        // A failing QVERIFY or QCOMPARE inside the lambda returns from the lambda only, and a
        // window that never opened would run no checks at all. The flag is set at the very end, so
        // it shows that the checks were reached and passed.
        bool checked = false;
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            QVERIFY(players.browsing);
            QCOMPARE(status(dialog), QStringLiteral("Zoeken naar andere spelers..."));
            QVERIFY(!button(dialog, "ConnectButton")->isEnabled());

            // The copies appear in the reverse of their alphabetical order, bob before ann, so the
            // rows expected below show that the list sorts by name rather than by arrival.
            players.appear(kBob);
            players.appear(kAnnV6);
            players.appear(kAnnV4);
            // One row for each copy, however many addresses it was found at.
            QCOMPARE(rows(dialog), (QStringList{kAnnV4.name, kBob.name}));
            QCOMPARE(status(dialog), QStringLiteral("Kies een speler en klik op Verbinden."));

            select(dialog, kBob.name);
            // Ann was found at two addresses, so losing the IPv4 one leaves her row in place; it
            // goes when the IPv6 one is lost too.
            players.disappear(kAnnV4.key);
            QCOMPARE(rows(dialog), (QStringList{kAnnV4.name, kBob.name}));
            players.disappear(kAnnV6.key);
            QCOMPARE(rows(dialog), QStringList{kBob.name});
            // Bob was selected before the row above his was removed; the button must stay usable
            // after that removal.
            QVERIFY(button(dialog, "ConnectButton")->isEnabled());

            players.disappear(kBob.key);
            // With the list empty, settling changes the status from searching to none found. The
            // window keeps following the network: bob, appearing after this, still gets his row.
            players.settle();
            QCOMPARE(rows(dialog), QStringList());
            QVERIFY(!button(dialog, "ConnectButton")->isEnabled());
            QCOMPARE(status(dialog), QStringLiteral("Nog geen andere spelers gevonden. Wie in het netwerk "
                                                    "luistert, verschijnt hier vanzelf."));
            players.appear(kBob);
            QCOMPARE(rows(dialog), QStringList{kBob.name});

            button(dialog, "CloseButton")->click();
            checked = true;
        };
        ui(m_f->form()).FileNetworkItem->trigger();
        QVERIFY(checked);
        // value() yields an empty default when no window was recorded, so the comparison fails
        // instead of reading past the end.
        QCOMPARE(m_f->dialogs.dialogs.value(0).value(0), QStringLiteral("Spelers in het netwerk"));
        // Closed: nothing looks any more, and the copy still listens and is published.
        QVERIFY(!players.browsing);
        QVERIFY(m_f->link.attempts.isEmpty());
        QVERIFY(m_f->link.listening);
        QCOMPARE(players.published, QStringLiteral(" 1200"));
    }

    // Each row gives the entries found, the way of choosing, and the two results: the host and
    // port dialled, and the text kept in host.txt.
    void connectingToTheChosenCopy_data()
    {
        QTest::addColumn<QList<LanPlayer>>("found");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("attempt");
        QTest::addColumn<QByteArray>("hostFile");
        QTest::newRow("Verbinden, IPv4 first") << QList<LanPlayer>{kAnnV6, kAnnV4} << false
                                              << "192.168.1.7 1300" << QByteArray("192.168.1.7:1300");
        QTest::newRow("a double click") << QList<LanPlayer>{kAnnV4} << true << "192.168.1.7 1300"
                                        << QByteArray("192.168.1.7:1300");
        // The brackets only separate address from port. "[fe80::8%eth0]:1200" is dialled as host
        // fe80::8%eth0 and port 1200, while host.txt keeps the bracketed form.
        QTest::newRow("link-local IPv6 with its scope")
            << QList<LanPlayer>{kBob} << false << "fe80::8%eth0 1200" << QByteArray("[fe80::8%eth0]:1200");
    }

    void connectingToTheChosenCopy()
    {
        QFETCH(QList<LanPlayer>, found);
        QFETCH(bool, doubleClick);
        // Queued before the window opens, because the attempt is made before the trigger below
        // returns.
        m_f->link.attemptResults.push_back(QString());
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            // Row rectangles and simulated mouse events depend on a laid-out window, so it is
            // shown first. Tests that use click() do without this.
            dialog.show();
            for (const LanPlayer &player : found)
                m_f->players.appear(player);
            auto *list = dialog.findChild<QListWidget *>(QStringLiteral("PlayerList"));
            if (doubleClick) {
                // The first row is where a double click of the fixture lands.
                QVERIFY(list->visualItemRect(list->item(0)).contains(QPoint(5, 5)));
                // An item view receives its mouse events on the viewport, not on the list widget
                // itself.
                m_f->doubleClick(list->viewport());
            } else {
                // The test selects no row itself, so this also requires the window to have a
                // current one once a copy is listed.
                QTest::mouseClick(button(dialog, "ConnectButton"), Qt::LeftButton);
            }
        };
        ui(m_f->form()).FileNetworkItem->trigger();

        QFETCH(QString, attempt);
        QCOMPARE(m_f->link.attempts, QStringList{attempt});
        QVERIFY(m_f->link.clientConnected);
        // A successful connection ends the listening, and the published service goes with it.
        QVERIFY(!m_f->link.listening);
        QCOMPARE(m_f->players.published, QString());
        QFETCH(QByteArray, hostFile);
        QCOMPARE(m_f->readFile(QStringLiteral("host.txt")), hostFile);
        QCOMPARE(m_f->dialogs.messages, QStringList{"verbonden.."});
    }

    void aFailedConnectionSaysSoAsVerbindenDoes()
    {
        // The reason queued here must come back word for word after the fixed start of the
        // message.
        m_f->link.attemptResults.push_back(QStringLiteral("Connection refused"));
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            m_f->players.appear(kAnnV4);
            button(dialog, "ConnectButton")->click();
        };
        ui(m_f->form()).FileNetworkItem->trigger();
        QCOMPARE(m_f->dialogs.messages, QStringList{">>>kon niet verbinden: Connection refused"});
        QVERIFY(!m_f->link.clientConnected);
    }

    void withoutAvahiTheWindowSaysWhy()
    {
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            // The reason is placed inside a sentence, and the window adds the full stop, so the
            // reason comes without one.
            m_f->players.fail(QStringLiteral("de Avahi-daemon draait niet"));
            QCOMPARE(status(dialog),
                     QStringLiteral("Zoeken in het netwerk is niet beschikbaar: de Avahi-daemon draait niet."));
            QCOMPARE(rows(dialog), QStringList());
            button(dialog, "CloseButton")->click();
        };
        ui(m_f->form()).FileNetworkItem->trigger();
        // The game goes on as it was.
        QVERIFY(m_f->link.listening);
        QVERIFY(m_f->dialogs.messages.isEmpty());
        // Connecting by the ordinary way must still work after the search has failed.
        m_f->connectWindow();
        QVERIFY(m_f->link.clientConnected);
    }

    // Names from the network are shown on one line as their characters, and an empty one
    // by a placeholder; each still connects to its own address.
    void namesAreShownAsTheirCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("row");
        // Control characters become their Unicode control pictures, at 0x2400 plus the code: line
        // feed 0x0A gives U+240A and carriage return 0x0D gives U+240D. U+2028 has no such picture
        // and is written out as <U+2028>.
        QTest::newRow("line breaks") << QStringLiteral("Eve\nKodarix van root\r\u2028x")
                                     << QString::fromUtf16(u"Eve\u240aKodarix van root\u240d<U+2028>x");
        QTest::newRow("a bidi override") << QStringLiteral("\u202eevE\u2069") << QStringLiteral("<U+202E>evE<U+2069>");
        // Tab 0x09 follows the same sum to U+2409, but delete 0x7F has its picture at U+2421.
        // U+0085 has none and is spelled out.
        QTest::newRow("controls") << QStringLiteral("a\tb\x7f\u0085") << QString::fromUtf16(u"a\u2409b\u2421<U+0085>");
        QTest::newRow("empty") << QString() << QStringLiteral("(zonder naam)");
        // A name of spaces alone would look like a blank row, so it gets the same placeholder as
        // an empty one.
        QTest::newRow("spaces") << QStringLiteral("  ") << QStringLiteral("(zonder naam)");
        QTest::newRow("<b>markup</b>") << QStringLiteral("<b>vet</b>") << QStringLiteral("<b>vet</b>");
    }
    void namesAreShownAsTheirCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QString, row);
        m_f->link.attemptResults.push_back(QString());
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            const LanPlayer player{QStringLiteral("0/0/x"), name, QStringLiteral("192.0.2.9:1300")};
            m_f->players.appear(player);
            QCOMPARE(rows(dialog), QStringList{row});
            // Whatever its name, the copy's row goes when the copy does.
            m_f->players.disappear(player.key);
            QCOMPARE(rows(dialog), QStringList());
            m_f->players.appear(player);
            // The row's text may differ from the name received, so the address dialled must come
            // from the entry behind the row.
            button(dialog, "ConnectButton")->click();
        };
        ui(m_f->form()).FileNetworkItem->trigger();
        QCOMPARE(m_f->link.attempts, QStringList{"192.0.2.9 1300"});
    }

    // What the daemon reports is text, never markup.
    void theStatusLineIsPlainText()
    {
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            m_f->players.fail(QStringLiteral("de Avahi-daemon meldt: <h1>Kop</h1><img src=\"x\"><a href=\"y\">z</a>"));
            auto *label = dialog.findChild<QLabel *>(QStringLiteral("StatusLabel"));
            // QLabel's default format guesses, and would render this text as rich text. text()
            // returns the same string either way, so only this check tells the two apart.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->text(), QStringLiteral("Zoeken in het netwerk is niet beschikbaar: de Avahi-daemon meldt: "
                                                   "<h1>Kop</h1><img src=\"x\"><a href=\"y\">z</a>."));
            button(dialog, "CloseButton")->click();
        };
        ui(m_f->form()).FileNetworkItem->trigger();
    }

    // The list holds a bound, and says when more were found; a copy found again at
    // another address stays one row, in order.
    void theListHoldsABound()
    {
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            // Counts down from 520 to 1 with kMaxRows at 500. The first 500 found, 520 to 21, fill
            // the list, and 20 to 1 find it full although they would sort ahead. Padding to four
            // digits makes the order by text equal the order by number.
            for (int i = PlayersDialog::kMaxRows + 20; i > 0; --i)
                m_f->players.appear({QStringLiteral("0/0/%1").arg(i), QStringLiteral("Kodarix %1").arg(i, 4, 10, QLatin1Char('0')),
                                     QStringLiteral("192.0.2.1:%1").arg(i)});
            const QStringList listed = rows(dialog);
            QCOMPARE(listed.size(), PlayersDialog::kMaxRows);
            QCOMPARE(listed.first(), QStringLiteral("Kodarix 0021"));
            QVERIFY(std::is_sorted(listed.begin(), listed.end()));
            QCOMPARE(status(dialog), QStringLiteral("Kies een speler en klik op Verbinden. Er zijn meer dan 500 "
                                                    "spelers gevonden; de lijst toont er 500."));
            // Name 0021 is already listed, so this entry joins its row even though the list is
            // full.
            m_f->players.appear({QStringLiteral("0/1/21"), QStringLiteral("Kodarix 0021"), QStringLiteral("[fe80::1%eth0]:21")});
            QCOMPARE(rows(dialog), listed);
            button(dialog, "CloseButton")->click();
        };
        ui(m_f->form()).FileNetworkItem->trigger();
    }

    // A close asked for while the players' window is open has to wait: the form stays visible
    // until that window ends. The click on ConnectButton then leads to no attempt, and the form
    // closes instead.
    void aCloseRequestedMeanwhileComesFirst()
    {
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            m_f->players.appear(kAnnV4);
            m_f->form().requestClose();
            QVERIFY(m_f->form().isVisible());
            button(dialog, "ConnectButton")->click();
        };
        ui(m_f->form()).FileNetworkItem->trigger();
        QVERIFY(m_f->link.attempts.isEmpty());
        QVERIFY(!m_f->form().isVisible());
    }

private:
    // Holds a fixture only between init() and cleanup(). The lambdas reach it through this, so
    // they must not run once the test has ended.
    std::unique_ptr<FormFixture> m_f;
};

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included after
// it.
QTEST_MAIN(TestLanPlayers)
#include "tst_lanplayers.moc"
