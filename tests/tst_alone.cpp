// A player alone: the line that says how to start and why a try got no pegs, a game that
// has ended takes no more tries, the current row shows what "Toevoegen" adds, and a game
// against the computer with a peer connected.
#include "codefilebytes.h"
#include "formfixture.h"
#include "rules/codefile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kWayIn = "Ctrl+N: een spel tegen de computer. Tegen een ander: Bestand, Verbinden... of Spelers in het "
                       "netwerk...";
const QString kNoPegs = "Deze poging kreeg geen pinnen: er is nog geen verborgen code. Ctrl+N begint een spel tegen "
                        "de computer.";
const QString kNotACode = "Een poging is ! en vier kleurletters, bijvoorbeeld !rgby (Ctrl+A en typen vervangt de "
                          "coderegel).";
const QString kGameOver = "Dit spel is afgelopen. Ctrl+N, of een nieuwe code, begint het volgende.";

} // namespace

class TestAlone : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<FormFixture>();
        m_f->writeCodeFile({1, 3, 3, 8}); // gbbs
    }
    void cleanup() { m_f.reset(); }

    // From the first second the window says how to start; a try without a code says why
    // it got no pegs; a game against the computer takes the line away.
    void theLineSaysHowToStartUntilAGameIsOn()
    {
        TForm19 &form = m_f->form();
        QVERIFY(ui(form).Aanwijzing1->isVisible());
        QCOMPARE(ui(form).Aanwijzing1->text(), kWayIn);
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rgby")); // the row is taken, as ever
        QCOMPARE(m_f->rowPegColors(1), QByteArray("----"));
        QCOMPARE(ui(form).Aanwijzing1->text(), kNoPegs);
        QVERIFY(m_f->dialogs.messages.isEmpty()); // a line, not a box

        ui(form).NewComputerGame1->trigger();
        QVERIFY(!ui(form).Aanwijzing1->isVisible());
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        QVERIFY(!ui(form).Aanwijzing1->isVisible());
    }

    void aTryThatIsNoCodeSaysWhatATryLooksLike_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("row");
        QTest::newRow("letters typed after the empty line") << "!----grby" << QByteArray("----");
        QTest::newRow("no colour letters") << "!xyzq" << QByteArray("xyzq");
        QTest::newRow("too short") << "!gr" << QByteArray("gr");
    }
    void aTryThatIsNoCodeSaysWhatATryLooksLike()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, row);
        TForm19 &form = m_f->form();
        ui(form).NewComputerGame1->trigger();
        m_f->setCodeLine(line);
        m_f->clickToevoegen();
        QCOMPARE(m_f->state().TryCodes[1], row);
        QCOMPARE(ui(form).Aanwijzing1->text(), kNotACode);
        QVERIFY(ui(form).Aanwijzing1->isVisible());
        m_f->setCodeLine("!gbbo");
        m_f->clickToevoegen();
        QVERIFY(!ui(form).Aanwijzing1->isVisible());
    }

    // Once an outcome has ended the game on this board, a try typed is refused with a word
    // in the line, and one from the peer is ignored and logged: the board, the results
    // and the wire stay as they were.
    void noTryAfterTheGameHasEnded_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("fromPeer"); // empty: typed
        QTest::newRow("won against the computer") << "computer won" << "";
        QTest::newRow("lost against the computer") << "computer lost" << "";
        QTest::newRow("a breaker who lost") << "breaker lost" << "";
        QTest::newRow("a maker who won") << "maker won" << "!gbbs";
    }
    void noTryAfterTheGameHasEnded()
    {
        QFETCH(QString, game);
        QFETCH(QString, fromPeer);
        TForm19 &form = m_f->form();
        if (game.startsWith(QLatin1String("computer"))) {
            ui(form).Computer1->trigger(); // against the code gbbs
        } else {
            m_f->link.acceptPeer();
            if (game == QLatin1String("maker won")) {
                ui(form).CodeMaker1->trigger();
            } else {
                ui(form).CodeBreaker1->trigger();
                m_f->link.receive("gbbs");
            }
        }
        const bool won = game == QLatin1String("computer won");
        for (int row = 1; row <= (won ? 1 : 12); ++row) {
            if (game == QLatin1String("maker won"))
                m_f->link.receive("!yyyy");
            else
                m_f->addTry(won ? "!gbbs" : "!yyyy");
        }
        const QStringList results = m_f->results.added;
        QCOMPARE(results.size(), 1);
        const GameState before = m_f->state();
        const QStringList messages = m_f->dialogs.messages;
        const QList<QByteArray> sent = m_f->link.sent;
        const bool pending = m_f->link.hasPending();
        const QByteArray pendingText = m_f->link.pendingText();

        if (fromPeer.isEmpty()) {
            m_f->addTry("!gbbs"); // the code, which the panel or the win has shown
            QCOMPARE(ui(form).Aanwijzing1->text(), kGameOver);
            QVERIFY(ui(form).Aanwijzing1->isVisible());
        } else {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not played: !gbbs"));
            m_f->link.receive(fromPeer.toLatin1());
        }

        QCOMPARE(m_f->state().TryCodes, before.TryCodes);
        QCOMPARE(m_f->state().ScorePegs, before.ScorePegs);
        QCOMPARE(ui(form).Edit2->text(), before.tryCounter);
        QCOMPARE(m_f->results.added, results);
        QCOMPARE(m_f->dialogs.messages, messages);
        QCOMPARE(m_f->link.sent, sent);
        QCOMPARE(m_f->link.hasPending(), pending);
        QCOMPARE(m_f->link.pendingText(), pendingText);
        QVERIFY(form.isVisible());

        // A new game takes tries again.
        if (m_f->link.serverConnected)
            m_f->dialogs.answers.push_back(Dialogs::Answer::Yes);
        ui(form).NewComputerGame1->trigger();
        m_f->addTry("!rrrr");
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rrrr"));
    }

    // "Plakken" after a lost game changes nothing of the board: the last row stays.
    void aPasteAfterTheGameHasEndedChangesNothing()
    {
        TForm19 &form = m_f->form();
        ui(form).Computer1->trigger(); // against the code gbbs
        for (int row = 1; row <= 12; ++row)
            m_f->addTry("!yyyy");
        const GameState before = m_f->state();
        QGuiApplication::clipboard()->setText(QStringLiteral("!gbbs"));
        QTest::mouseClick(ui(form).Button3, Qt::LeftButton);
        QCOMPARE(m_f->state().TryCodes, before.TryCodes);
        QCOMPARE(m_f->state().ScorePegs, before.ScorePegs);
        QCOMPARE(m_f->rowLetters(12), QByteArray("yyyy"));
        QCOMPARE(ui(form).Aanwijzing1->text(), kGameOver);
    }

    // After a try the code line still holds it (in a game against the computer): a click
    // on the new row shows the whole line it composes, which "Toevoegen" then adds.
    void theCurrentRowShowsWhatToevoegenAdds()
    {
        TForm19 &form = m_f->form();
        ui(form).NewComputerGame1->trigger();
        m_f->addTry("!rgby");
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!rgby"));
        m_f->leftClick(m_f->guessCell(2, 1));
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!ggby"));
        QCOMPARE(m_f->rowLetters(2), QByteArray("ggby"));
        QTest::mouseClick(ui(form).Button1, Qt::LeftButton);
        QCOMPARE(m_f->state().TryCodes[2], QByteArray("ggby"));
        // The next try is typed straight into the code line.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui(form).Edit1));
    }

    // Ctrl+N while a peer is connected asks first; the peer's tries are no tries of the
    // game against the computer.
    void aGameAgainstTheComputerWithAPeerAsksFirst()
    {
        TForm19 &form = m_f->form();
        m_f->link.acceptPeer();
        m_f->dialogs.messages.clear();
        m_f->dialogs.answers.push_back(Dialogs::Answer::No);
        ui(form).NewComputerGame1->trigger();
        QCOMPARE(m_f->dialogs.questions.size(), 1);
        QVERIFY(!ui(form).Computer1->isChecked());
        QCOMPARE(m_f->readFile("code"), codeFileRecords({1, 3, 3, 8})); // no new code

        m_f->dialogs.answers.push_back(Dialogs::Answer::Yes);
        ui(form).NewComputerGame1->trigger();
        QVERIFY(ui(form).Computer1->isChecked());
        const QByteArray code = m_f->readFile("code");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not played: !"));
        m_f->link.receive("!" + decodeCodeFile(code));
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("----"));
        QVERIFY(m_f->dialogs.messages.isEmpty());
        QVERIFY(m_f->results.added.isEmpty());
        m_f->addTry("!" + QString::fromLatin1(decodeCodeFile(code)));
        QCOMPARE(m_f->results.added.size(), 1);
        QVERIFY(m_f->results.added.first().startsWith(QLatin1String("ComputerWon 1")));
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestAlone)
#include "tst_alone.moc"
