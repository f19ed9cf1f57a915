// The game model on its own: no window, scripted dialogs, sound and peer link.
#include "codefilebytes.h"
#include "modelfixture.h"
#include "startingposition.h"
#include "rules/gameerror.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "examplegame.h"

// Each test works on the model inside a fresh ModelFixture, usually by editing a copy of its state
// and putting that back through StartingPosition::set before the call under test. Rows count from
// 1, but the arrays differ: row n starts at index 4(n-1)+1 in shownLetters and at 4(n-1) in
// ScorePegs.
class TestGameModel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test runs this before every test function and every data row, so no state carries
        // over. The connection goes with the model when the next fixture replaces this one.
        m_f = std::make_unique<ModelFixture>();
        connect(&m_f->model, &GameModel::showNow, this, [this] { m_f->log.add("shown"); });
    }

    void aTryIsStoredShownSentScoredAndTheCounterMovesOn()
    {
        // The code rgyb against the try rrgg gives "rw--": the first r is in place, one g is
        // misplaced, and the second r and g find nothing left to match.
        GameState s = m_f->model.state();
        s.HiddenCode = "rgyb";
        s.codeLine = "!rrgg";
        StartingPosition::set(m_f->model, s);
        // The spy starts after the position is set, so it counts only the signals that addTry
        // causes.
        QSignalSpy changed(&m_f->model, &GameModel::changed);

        m_f->model.addTry();

        const GameState &after = m_f->model.state();
        // The stored try loses the leading "!", while the line sent to the other player keeps it.
        QCOMPARE(after.TryCodes[1], QByteArray("rrgg"));
        QCOMPARE(QByteArray(after.shownLetters.data() + 1, 4), QByteArray("rrgg"));
        QCOMPARE(QByteArray(after.ScorePegs.data(), 4), QByteArray("rw--"));
        QCOMPARE(m_f->link.pendingText(), QByteArray("!rrgg"));
        QCOMPARE(after.tryCounter, QStringLiteral("2"));
        QCOMPARE(after.CurrentTry, 2);
        QVERIFY(after.historyChanged);
        QCOMPARE(after.codeLine, kEmptyCodeLine);
        QVERIFY(!after.highlightedRows[1]);
        QVERIFY(!changed.isEmpty());
        // The try, then its pegs, are on screen before the clip plays.
        QCOMPARE(m_f->log.events, (QStringList{"shown", "shown", "shown", "play video sync"}));
    }

    void theCodeMakersOwnTryStaysHere()
    {
        // The hidden code comes from the code file here. HiddenCode is not set in the state below,
        // so four red pegs show that the file's code was compared.
        writeCode({2, 3, 1, 8}); // rbgs
        GameState s = m_f->model.state();
        s.marks.codeMaker = true;
        s.codeLine = "!rbgs";
        StartingPosition::set(m_f->model, s);
        m_f->model.addTry();
        QVERIFY(!m_f->link.hasPending());
        QCOMPARE(QByteArray(m_f->model.state().ScorePegs.data(), 4), QByteArray("rrrr"));
    }

    void theTryCounter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("error");
        // An empty error column means that reading must succeed. Bad text is still kept as the
        // counter, since setTryCounter does not refuse it; only readTryCounter throws.
        QTest::newRow("a number") << "7" << "7" << "";
        QTest::newRow("0 becomes 1") << "0" << "1" << "";
        QTest::newRow("not a number") << "x" << "x" << "'x' is not a valid integer value";
        QTest::newRow("empty") << "" << "" << "'' is not a valid integer value";
    }
    void theTryCounter()
    {
        QFETCH(QString, text);
        QFETCH(QString, counter);
        QFETCH(QString, error);
        // Starting from "5" makes each row's text a real change of the counter.
        m_f->model.setTryCounter(QStringLiteral("5"));
        QCOMPARE(m_f->model.state().highlightedRows[1], true);
        m_f->model.setTryCounter(text);
        QCOMPARE(m_f->model.state().tryCounter, counter);
        // Every change takes the highlight off the rows, and the row the commands read
        // last is marked again before anything is shown: the counter's text is read by
        // the next command.
        QCOMPARE(m_f->model.state().highlightedRows[1], true);
        // Setting the counter to 7 must not mark row 7 yet, so every row except the first is
        // checked.
        for (int other = 2; other <= 12; ++other)
            QCOMPARE(m_f->model.state().highlightedRows[other], false);
        try {
            const int value = m_f->model.readTryCounter();
            // Reaching this line means nothing was thrown, which is right only for rows without an
            // error text.
            QVERIFY(error.isEmpty());
            QCOMPARE(QString::number(value), counter);
        } catch (const GameError &e) {
            QCOMPARE(e.message(), error);
        }
    }

    void composingTakesOnlyTheCurrentRow()
    {
        // Cell 5 is the first of row 2 while row 1 is current, so no code line comes back and the
        // stored one stays empty.
        QCOMPARE(m_f->model.composeClick(5, {}), std::nullopt); // row 2
        QCOMPARE(m_f->model.state().CellColors[0], 5);
        QCOMPARE(m_f->model.state().codeLine, kEmptyCodeLine);
        QCOMPARE(m_f->model.composeClick(2, {}), std::optional<QByteArray>("!-g--"));
        // A second click on the same cell moves its colour on, from g to r, and leaves the other
        // cells alone.
        QCOMPARE(m_f->model.composeClick(2, {}), std::optional<QByteArray>("!-r--"));
        QCOMPARE(m_f->model.composeClick(3, "!----b"), std::optional<QByteArray>("!-rb-"));
        QCOMPARE(m_f->model.state().CellColors[3], 4); // the clipboard's colour, then the next
        QCOMPARE(m_f->model.state().shownLetters[3], 'b');
    }

    void loadingReplaysTheGame()
    {
        GameState s = m_f->model.state();
        // The hidden code must be in place before loading, because the replayed tries are scored
        // against it. Try 3, bgyr against rgyb, has g and y in place and b and r swapped, hence
        // "rrww" in the last four pegs.
        s.HiddenCode = "rgyb";
        StartingPosition::set(m_f->model, s);
        m_f->model.load(parseSavedGame(kExampleRewimode, kExampleConsole));
        const GameState &after = m_f->model.state();
        QCOMPARE(after.TryCodes[3], QByteArray("bgyr"));
        QCOMPARE(QByteArray(after.ScorePegs.data(), 12), QByteArray("rw--rrr-rrww"));
        QCOMPARE(QByteArray(after.shownLetters.data() + 9, 4), QByteArray("bgyr"));
        QVERIFY(after.marks.automatic && after.marks.codeBreaker && !after.marks.codeMaker);
        // Three tries were replayed, so the counter stands at the fourth, and a game just loaded
        // does not count as changed.
        QCOMPARE(after.tryCounter, QStringLiteral("4"));
        QVERIFY(!after.historyChanged);
    }

    void aReceivedLineIsATryOrTheHiddenCode()
    {
        m_f->model.receiveLine("gbbs");
        QCOMPARE(m_f->model.state().HiddenCode, QByteArray("gbbs"));
        QCOMPARE(m_f->dialogs.messages, QStringList{"Verborgen code ontvangen"});
        // An empty line adds no second message.
        m_f->model.receiveLine({});
        QCOMPARE(m_f->dialogs.messages.size(), 1);
    }

private:
    void writeCode(const QList<qint32> &indexes)
    {
        QVERIFY(writeCodeFile(m_f->files.path("code"), indexes));
    }

    std::unique_ptr<ModelFixture> m_f;
};

QTEST_GUILESS_MAIN(TestGameModel)
#include "tst_gamemodel.moc"
