// The game on its own, without a window: each step returns what is to happen, in order.
#include "codefilebytes.h"
#include "effectnames.h"
#include "examplegame.h"
#include "modelfixture.h"
#include "startingposition.h"

#include <QTest>

namespace {

// The board of each "show", in order.
QList<GameState> shownBoards(const Effects &effects)
{
    QList<GameState> boards;
    for (const Effect &effect : effects)
        if (const auto *show = std::get_if<effect::Show>(&effect))
            boards << *show->board;
    return boards;
}

QByteArray pegsOf(const GameState &state, int row)
{
    return QByteArray(state.ScorePegs.data() + 4 * (row - 1), 4);
}

} // namespace

class TestGame : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<ModelFixture>(); }

    // The try is sent, shown, shown with its pegs and then its clip plays, which the
    // rest waits for; the state is the step's end.
    void aTryIsSentShownScoredAndTheCounterMovesOn()
    {
        GameState s = m_f->game.state();
        s.HiddenCode = "rgyb";
        s.codeLine = "!rrgg";
        StartingPosition::set(m_f->game, s);

        const Effects effects = m_f->game.addTry();

        QCOMPARE(effectNames(effects), (QStringList{"send !rrgg", "show", "show", "show", "play video waits"}));
        const QList<GameState> boards = shownBoards(effects);
        QCOMPARE(QByteArray(boards[0].shownLetters.data() + 1, 4), QByteArray("rrgg"));
        QCOMPARE(pegsOf(boards[0], 1), QByteArray("----"));
        QCOMPARE(pegsOf(boards[2], 1), QByteArray("rw--"));
        // While the clip plays the row is still the current one; the counter moves after.
        QCOMPARE(boards[2].tryCounter, QStringLiteral("1"));
        const GameState &after = m_f->game.state();
        QCOMPARE(after.TryCodes[1], QByteArray("rrgg"));
        QCOMPARE(pegsOf(after, 1), QByteArray("rw--"));
        QCOMPARE(after.tryCounter, QStringLiteral("2"));
        QCOMPARE(after.CurrentTry, 2);
        QVERIFY(after.historyChanged);
        QCOMPARE(after.codeLine, kEmptyCodeLine);
        QVERIFY(!after.highlightedRows[1] && after.highlightedRows[2]);
    }

    void theCodeMakersOwnTryStaysHere()
    {
        writeCode({2, 3, 1, 8}); // rbgs
        GameState s = m_f->game.state();
        s.seat.takeMakerRole();
        s.codeLine = "!rbgs";
        StartingPosition::set(m_f->game, s);
        const QStringList effects = effectNames(m_f->game.addTry());
        QVERIFY(!effects.join(u'|').contains(QLatin1String("send")));
        QCOMPARE(pegsOf(m_f->game.state(), 1), QByteArray("rrrr"));
    }

    // Each outcome's clip, message, count and close come in the order a player meets
    // them: pegs first, the count before any box, the close after the last.
    void theOutcomesInOrder_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("attempt");
        QTest::addColumn<QStringList>("expected");
        const QStringList tried{"show", "show", "show"};
        QTest::newRow("the maker loses")
            << true << 3 << QByteArray("!gbbs")
            << tried + QStringList{"count MakerLost 3", "play gameover",
                                   "tell Spel is afgelopen!\nJe verliest!\nTegenspeler kraakt je code.\nProgramma gaat sluiten.",
                                   "show", "close"};
        QTest::newRow("the maker wins")
            << true << 12 << QByteArray("!yyyy")
            << tried + QStringList{"count MakerWon 12", "play videog2", "tell Je wint!\nCode is niet geraden.",
                                   "play video waits"};
        QTest::newRow("the breaker wins")
            << false << 5 << QByteArray("!gbbs")
            << QStringList{"send !gbbs"} + tried
                   + QStringList{"count BreakerWon 5", "play videog2", "tell Code klopt!\nJij wint!"};
        QTest::newRow("the breaker loses") << false << 12 << QByteArray("!yyyy")
                                           << QStringList{"send !yyyy"} + tried
                                                  + QStringList{"count BreakerLost 12", "play gameover"};
    }
    void theOutcomesInOrder()
    {
        QFETCH(bool, maker);
        QFETCH(int, row);
        QFETCH(QByteArray, attempt);
        QFETCH(QStringList, expected);
        writeCode({1, 3, 3, 8}); // gbbs
        GameState s = m_f->game.state();
        s.seat.peerArrived();
        if (maker)
            s.seat.takeMakerRole();
        else
            s.seat.takeBreakerRole();
        s.HiddenCode = "gbbs";
        s.tryCounter = QString::number(row);
        s.codeLine = attempt;
        StartingPosition::set(m_f->game, s);
        (void)m_f->game.peerConnected(); // a network game

        const Effects effects = m_f->game.addTry();

        QCOMPARE(effectNames(effects), expected);
        if (maker && row == 3) {
            // "Opslaan" is enabled once the message has been closed, before the close.
            const QList<GameState> boards = shownBoards(effects);
            QVERIFY(!boards[2].historyChanged);
            QVERIFY(boards.last().historyChanged);
        }
        if (!maker && row == 12)
            QCOMPARE(m_f->game.state().panelCode, std::optional<Code>("gbbs"));
    }

    // A step that fails part way keeps what it did before and says why last: the role
    // is taken, nothing is sent.
    void aFailedStepReturnsWhatItDidAndWhy()
    {
        const Effects effects = m_f->game.codeMakerClick();
        QCOMPARE(effectNames(effects), QStringList{"failed File not found"});
        QVERIFY(m_f->game.state().seat.codeMaker());
        QVERIFY(!m_f->game.state().seat.codeBreaker());
    }

    void theTryCounter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("failure");
        QTest::newRow("a number") << "7" << "7" << "";
        QTest::newRow("0 becomes 1") << "0" << "1" << "";
        QTest::newRow("not a number") << "x" << "x" << "failed 'x' is not a valid integer value";
        QTest::newRow("empty") << "" << "" << "failed '' is not a valid integer value";
    }
    void theTryCounter()
    {
        QFETCH(QString, text);
        QFETCH(QString, counter);
        QFETCH(QString, failure);
        (void)m_f->game.setTryCounter(QStringLiteral("5"));
        QCOMPARE(m_f->game.state().highlightedRows[1], true);
        QVERIFY(m_f->game.setTryCounter(text).empty());
        QCOMPARE(m_f->game.state().tryCounter, counter);
        // Every change takes the highlight off the rows, and the row the commands read
        // last is marked again before anything is shown: the counter's text is read by
        // the next command.
        QCOMPARE(m_f->game.state().highlightedRows[1], true);
        for (int other = 2; other <= 12; ++other)
            QCOMPARE(m_f->game.state().highlightedRows[other], false);
        const QStringList cleared = effectNames(m_f->game.clearTry());
        QCOMPARE(cleared, failure.isEmpty() ? QStringList{} : QStringList{failure});
        if (failure.isEmpty())
            QCOMPARE(QString::number(m_f->game.state().CurrentTry), counter);
    }

    void composingTakesOnlyTheCurrentRow()
    {
        QCOMPARE(effectNames(m_f->game.composeClick(5, {})), QStringList{}); // row 2
        QCOMPARE(m_f->game.state().CellColors[0], 5);
        QCOMPARE(m_f->game.state().codeLine, kEmptyCodeLine);
        QCOMPARE(effectNames(m_f->game.composeClick(2, {})), QStringList{"composed !-g--"});
        QCOMPARE(effectNames(m_f->game.composeClick(2, {})), QStringList{"composed !-r--"});
        QCOMPARE(effectNames(m_f->game.composeClick(3, "!----b")), QStringList{"composed !-rb-"});
        QCOMPARE(m_f->game.state().CellColors[3], 4); // the clipboard's colour, then the next
        QCOMPARE(m_f->game.state().shownLetters[3], 'b');
    }

    void loadingReplaysTheGame()
    {
        GameState s = m_f->game.state();
        s.HiddenCode = "rgyb";
        StartingPosition::set(m_f->game, s);
        const Effects effects = m_f->game.load(parseSavedGame(kExampleRewimode, kExampleConsole));
        // Twelve rows shown as they are added again, the last one scored: nothing sent,
        // nothing counted.
        const QStringList names = effectNames(effects);
        QCOMPARE(names.count(QStringLiteral("show")), 12 + 2);
        QCOMPARE(names.filter(QStringLiteral("send")), QStringList{});
        QCOMPARE(names.filter(QStringLiteral("count")), QStringList{});
        QCOMPARE(names.last(), QStringLiteral("play video waits"));
        const GameState &after = m_f->game.state();
        QCOMPARE(after.TryCodes[3], QByteArray("bgyr"));
        QCOMPARE(QByteArray(after.ScorePegs.data(), 12), QByteArray("rw--rrr-rrww"));
        QCOMPARE(QByteArray(after.shownLetters.data() + 9, 4), QByteArray("bgyr"));
        QVERIFY(after.seat.automatic() && after.seat.codeBreaker() && !after.seat.codeMaker());
        QCOMPARE(after.tryCounter, QStringLiteral("4"));
        QVERIFY(!after.historyChanged);
    }

    // The computer's try is played only while it breaks the code and its turn has come:
    // not after a connection, nor while the player's pegs are awaited.
    void theComputersTryIsPlayedOnlyInItsTurn()
    {
        writeCode({2, 1, 3, 4}); // rgby
        (void)m_f->game.computerBreaks("rgby", true);
        QVERIFY(effectNames(m_f->game.solverTry("grby")).contains(QStringLiteral("show")));
        QCOMPARE(m_f->game.state().rowAwaitingPegs, 1);
        QVERIFY(m_f->game.solverTry("oooo").empty()); // the pegs of row 1 come first
        QCOMPARE(m_f->game.state().TryCodes[2], QByteArray("----"));
        QCOMPARE(effectNames(m_f->game.confirmScore()),
                 QStringList{"tell Die pinnen kloppen niet: rij 1 heeft 2 rode en 2 witte pinnen."});
        (void)m_f->game.peerConnected();
        QVERIFY(m_f->game.solverTry("oooo").empty());
        QCOMPARE(m_f->game.state().TryCodes[2], QByteArray("----"));
    }

    void aReceivedLineIsATryOrTheHiddenCode()
    {
        QCOMPARE(effectNames(m_f->game.receiveLine("gbbs")), (QStringList{"show", "beep", "tell Verborgen code ontvangen"}));
        QCOMPARE(m_f->game.state().HiddenCode, QByteArray("gbbs"));
        QVERIFY(m_f->game.receiveLine({}).empty());
        GameState s = m_f->game.state();
        s.seat.takeMakerRole();
        s.seat.setAutomatic(false);
        StartingPosition::set(m_f->game, s);
        QCOMPARE(effectNames(m_f->game.receiveLine("!rgby")), QStringList{"show"}); // not sent back
        QCOMPARE(m_f->game.state().TryCodes[1], QByteArray("rgby"));
    }

private:
    void writeCode(const QList<qint32> &indexes)
    {
        QVERIFY(writeCodeFile(m_f->files.path("code"), indexes));
    }

    std::unique_ptr<ModelFixture> m_f;
};

QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
