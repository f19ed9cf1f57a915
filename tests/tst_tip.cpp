// "Tip" (Ctrl+H): the solver's try for the rows on the board, shown as if composed, and
// nothing added, sent or scored.
#include "formfixture.h"
#include "solver/solver.h"
#include "timeout.h"
#include "window/cells.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

class TestTip : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<FormFixture>();
        m_f->writeCodeFile({1, 3, 3, 8}); // gbbs
    }
    void cleanup() { m_f.reset(); }

    // It is there while this copy breaks a code in a game not yet over.
    void theTipIsOnlyForTheCodeBreaker()
    {
        TForm19 &form = m_f->form();
        QCOMPARE(ui(form).Tip1->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
        QVERIFY(!ui(form).Tip1->isEnabled());
        ui(form).CodeBreaker1->trigger();
        QVERIFY(ui(form).Tip1->isEnabled());
        ui(form).CodeBreaker1->trigger(); // the item sets the role; it does not toggle it off
        ui(form).Computer1->trigger();
        QVERIFY(ui(form).Tip1->isEnabled());
        m_f->setCodeLine("!gbbs");
        m_f->clickToevoegen();
        QVERIFY(!ui(form).Tip1->isEnabled()); // won
        ui(form).Clear1->trigger();
        QVERIFY(ui(form).Tip1->isEnabled());
    }

    // On an empty board the opening try, and after tries the solver's try for those
    // rows: in the code line, in the current row's cells and on the clipboard, as the
    // clicks that compose it leave them. Nothing is added, sent or scored.
    void theSolversTryForTheBoard_data()
    {
        QTest::addColumn<QStringList>("tries");
        QTest::newRow("an empty board") << QStringList{};
        QTest::newRow("one try") << QStringList{"!rrgg"};
        QTest::newRow("three tries") << QStringList{"!rrgg", "!bbyy", "!obsg"};
        QTest::newRow("after its own tip") << QStringList{"tip", "tip"};
    }
    void theSolversTryForTheBoard()
    {
        QFETCH(QStringList, tries);
        TForm19 &form = m_f->form();
        ui(form).Computer1->trigger();
        for (const QString &attempt : tries) {
            if (attempt == QLatin1String("tip"))
                m_f->takeTip();
            else
                m_f->setCodeLine(attempt);
            m_f->clickToevoegen();
        }
        const int row = int(tries.size()) + 1;
        const GameState before = m_f->state();
        m_f->log.takeAll();

        const QByteArray tip = m_f->takeTip();
        const Solver solver;
        const QByteArray expected = '!' + solver.suggest(playedRows(m_f->form().game().savedGame()));
        QCOMPARE(tip, expected);
        QCOMPARE(m_f->rowLetters(row), expected.mid(1));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(expected));
        QVERIFY(m_f->log.events.isEmpty());
        QVERIFY(!m_f->link.pending);
        QCOMPARE(m_f->state().TryCodes, before.TryCodes);
        QCOMPARE(m_f->state().ScorePegs, before.ScorePegs);
        QCOMPARE(ui(form).Edit2->text(), before.tryCounter);

        // Each cell's next click goes on from the colour shown.
        m_f->leftClick(m_f->guessCell(row, 1));
        QCOMPARE(m_f->rowLetters(row).at(0), colorLetter(colorIndex(expected.at(1)) % kColorCount + 1));
    }

    // Enter adds the tip as any try, and only then it goes to the peer.
    void enterAddsTheTipAsAnyTry()
    {
        TForm19 &form = m_f->form();
        m_f->connectWindow();
        ui(form).CodeBreaker1->trigger();
        m_f->setState([](GameState &s) { s.HiddenCode = "gbbs"; });
        const QList<QByteArray> sentBefore = m_f->link.sent;
        const QByteArray tip = m_f->takeTip();
        QCOMPARE(m_f->link.sent, sentBefore);
        QTest::keyClick(ui(form).Edit1, Qt::Key_Return);
        QCOMPARE(m_f->link.sent, sentBefore + QList<QByteArray>{tip});
        QCOMPARE(m_f->state().TryCodes[1], tip.mid(1));
    }

    // Pegs that no code gives: a box says which row, in the assistant's words, and the
    // board stays as it is.
    void impossiblePegsSayWhichRow()
    {
        TForm19 &form = m_f->form();
        ui(form).CodeBreaker1->trigger();
        m_f->setState([](GameState &s) {
            s.TryCodes[1] = "rrgg";
            s.TryCodes[2] = "rrgg";
            for (int column = 1; column <= 4; ++column) {
                s.ScorePegs[size_t(pegIndex(1, column))] = column <= 2 ? 'r' : '-';
                s.ScorePegs[size_t(pegIndex(2, column))] = '-';
            }
            s.CurrentTry = 3;
            s.tryCounter = QStringLiteral("3");
            s.highlightedRows[1] = false;
            s.highlightedRows[3] = true;
        });
        const GameState before = m_f->state();
        ui(form).Tip1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(m_f->dialogs.messages,
                                  QStringList{"Rij 2 kan niet: geen code geeft deze pinnen samen met rij 1."}, kTimeout);
        QCOMPARE(m_f->state(), before);
    }

    // A tip taken in a game against the computer is kept with its result.
    void aWinAfterATipIsCountedSo()
    {
        TForm19 &form = m_f->form();
        ui(form).Computer1->trigger();
        m_f->takeTip();
        m_f->setCodeLine("!gbbs");
        m_f->clickToevoegen();
        QCOMPARE(m_f->results.added, QStringList{"ComputerWon 1 tip"});
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestTip)
#include "tst_tip.moc"
