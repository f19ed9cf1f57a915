/*
 * Checks the solver against answers found another way: the game's own scoring, numbers of codes
 * counted by hand, and whole games played with its own suggestions. The helpers build rows, share
 * one solver and list the levels, so that a test can run once per level. Tests of a single call
 * take their cases from tables; the playing tests add a scored try to a growing list of rows and
 * ask again. The random ones use fixed seeds. The last test reads the played rows out of a saved
 * game.
 */
#include "solver/strategyplanner.h"
#include "solver/suggestion.h"

#include <QTest>

#include <random>

namespace {

// Reds come before whites: row(1, "grby", 0, 4) is row 1 with four white pegs.
PlayedRow row(int number, const char *attempt, int reds, int whites)
{
    return {number, QByteArray(attempt), {reds, whites}};
}

// One solver for the whole run, built at the first call and kept to the end, so no test has to
// build it again.
const Solver &solver()
{
    static const Solver instance;
    return instance;
}

// The try gives every row's pegs: it may be the code.
bool fits(const Code &attempt, const std::vector<PlayedRow> &rows)
{
    // The candidate stands in for the secret: scored against each try it must give exactly the
    // pegs noted. With no rows all_of is true, so any code fits an empty board.
    return std::all_of(rows.begin(), rows.end(),
                       [&](const PlayedRow &r) { return scoreTry(attempt, r.attempt) == r.score; });
}

// The flag says whether a colour may come back within a code. Eight colours with repeats is what
// Level() gives, so it has no constant here.
const Level kSixColours{6, true};
const Level kSixApart{6, false};
const Level kEightApart{8, false};

// Gives a test one run for each level of kLevels. The test that goes with it has to fetch a Level
// named "level".
void addEachLevel()
{
    QTest::addColumn<Level>("level");
    for (const Level &level : kLevels)
        QTest::addRow("%d colours%s", level.colours, level.repeats ? "" : ", no repeats") << level;
}

} // namespace

// The test tables store their cells by meta-type, so addColumn and QFETCH need these types
// declared. The macro specialises a Qt template and has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<PlayedRow>)
Q_DECLARE_METATYPE(Level)

class TestSolver : public QObject
{
    Q_OBJECT

private slots:
    void codesAndTheirIndexes()
    {
        QCOMPARE(Solver::codeAt(0), QByteArray("gggg"));
        QCOMPARE(Solver::codeAt(Solver::kCodes - 1), QByteArray("ssss"));
        for (int index : {0, 1, 8, 1672, 4095})
            QCOMPARE(Solver::indexOf(Solver::codeAt(index)), index);
        // -1 says that a text is no code: an empty place, a missing place or a capital each give
        // it. It lies outside 0 to 4095, so it cannot be taken for an index.
        QCOMPARE(Solver::indexOf("gg-g"), -1);
        QCOMPARE(Solver::indexOf("ggg"), -1);
        QCOMPARE(Solver::indexOf("Gggg"), -1);
    }

    // The solver's answers are the game's own scoring, for every code against a spread
    // of tries with every shape of colours.
    void theAnswersAreTheGamesScoring()
    {
        // Steps of 13 take 316 tries, from 0 up to 4095 itself (315 * 13), each against 4096
        // codes: about 1.3 million pairs.
        for (int attempt = 0; attempt < Solver::kCodes; attempt += 13) {
            const Code tried = Solver::codeAt(attempt);
            for (int code = 0; code < Solver::kCodes; ++code) {
                const Score score = scoreTry(Solver::codeAt(code), tried);
                // An answer is one number: one red and two whites is 1 * 5 + 2 = 7. Whites run
                // from 0 to 4, so no two scores share a number. The message is built only for a
                // pair that differs, which saves much time over this many pairs.
                if (solver().answer(attempt, code) != score.reds * 5 + score.whites)
                    QFAIL(qPrintable(QStringLiteral("%1 against %2").arg(QString::fromLatin1(tried),
                                                                          QString::fromLatin1(Solver::codeAt(code)))));
            }
        }
    }

    // A level's codes are four of its colours, each at most once where they do not repeat.
    void theCodesOfALevel_data()
    {
        QTest::addColumn<Level>("level");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<bool>("holds");
        QTest::newRow("the default: silver repeated") << Level() << QByteArray("ssss") << true;
        QTest::newRow("the default: an empty place") << Level() << QByteArray("gg-b") << false;
        QTest::newRow("the default: three places") << Level() << QByteArray("ggg") << false;
        QTest::newRow("the default: upper case") << Level() << QByteArray("Gggg") << false;
        QTest::newRow("six colours: orange and purple") << kSixColours << QByteArray("oppo") << true;
        // White and silver fall outside the six colours, and one such letter is enough to refuse
        // the code.
        QTest::newRow("six colours: white") << kSixColours << QByteArray("gggw") << false;
        QTest::newRow("six colours: silver") << kSixColours << QByteArray("sggg") << false;
        QTest::newRow("six apart: four colours") << kSixApart << QByteArray("grbp") << true;
        QTest::newRow("six apart: green twice") << kSixApart << QByteArray("grbg") << false;
        QTest::newRow("six apart: white") << kSixApart << QByteArray("grbw") << false;
        QTest::newRow("eight apart: the last four") << kEightApart << QByteArray("swpo") << true;
        QTest::newRow("eight apart: silver twice") << kEightApart << QByteArray("swps") << false;
    }
    void theCodesOfALevel()
    {
        QFETCH(Level, level);
        QFETCH(QByteArray, code);
        QFETCH(bool, holds);
        QCOMPARE(level.holds(code), holds);
    }

    // The solver's codes of a level are the codes the level holds, as many as it counts,
    // in its colours.
    void theSolverKnowsEachLevelsCodes_data() { addEachLevel(); }
    void theSolverKnowsEachLevelsCodes()
    {
        QFETCH(Level, level);
        // The expected list comes from asking the level about each of the 4096 codes, not from
        // Solver::codes itself.
        std::vector<int> held;
        for (int index = 0; index < Solver::kCodes; ++index)
            if (level.holds(Solver::codeAt(index)))
                held.push_back(index);
        // Compared as lists, so order counts too: the solver has to give the indexes ascending and
        // without duplicates.
        QCOMPARE(Solver::codes(level), held);
        QCOMPARE(int(held.size()), level.codeCount());
        for (int index : held)
            for (char letter : Solver::codeAt(index))
                QVERIFY(level.letters().contains(letter));
        QCOMPARE(level.letters().size(), level.colours);
    }

    // The numbers can be counted by hand. No pegs for grby leaves four other colours for four
    // places, 4 * 4 * 4 * 4 = 256. Four whites means the same four colours with none in its own
    // place, which 9 orders allow.
    void whatFitsTheRows_data()
    {
        QTest::addColumn<Level>("level");
        QTest::addColumn<std::vector<PlayedRow>>("rows");
        QTest::addColumn<int>("fitting");
        QTest::newRow("no rows") << Level() << std::vector<PlayedRow>{} << 4096;
        QTest::newRow("no pegs for grby: four other colours") << Level() << std::vector{row(1, "grby", 0, 0)} << 256;
        QTest::newRow("four white for grby") << Level() << std::vector{row(1, "grby", 0, 4)} << 9;
        QTest::newRow("the try itself") << Level() << std::vector{row(1, "grby", 4, 0)} << 1;
        // The g is fixed in the first place and the other three are free: 8 * 8 * 8 = 512. A place
        // that is empty, missing or in capitals matches nothing and so rules nothing out.
        QTest::newRow("empty positions match nothing") << Level() << std::vector{row(1, "g---", 1, 0)} << 512;
        QTest::newRow("an empty try has no pegs") << Level() << std::vector{row(1, "----", 0, 0)} << 4096;
        QTest::newRow("a short try") << Level() << std::vector{row(1, "gg", 2, 0)} << 64;
        QTest::newRow("upper case is no colour") << Level() << std::vector{row(1, "GGGG", 0, 0)} << 4096;
        // One g and three r fill the code, so only the place of the g is open: 4 codes.
        QTest::newRow("two rows") << Level() << std::vector{row(1, "gggg", 1, 0), row(2, "rrrr", 3, 0)} << 4;
        QTest::newRow("six colours, no rows") << kSixColours << std::vector<PlayedRow>{} << 1296;
        QTest::newRow("six colours: no pegs for grby, orange and purple")
            << kSixColours << std::vector{row(1, "grby", 0, 0)} << 16;
        QTest::newRow("six colours: a try in the other two tells nothing")
            << kSixColours << std::vector{row(1, "wsws", 0, 0)} << 1296;
        QTest::newRow("six apart: four white for grby") << kSixApart << std::vector{row(1, "grby", 0, 4)} << 9;
        // Only o and p remain, and two colours cannot fill four places without a repeat. An empty
        // list is the right answer then.
        QTest::newRow("six apart: no pegs for grby leaves two colours")
            << kSixApart << std::vector{row(1, "grby", 0, 0)} << 0;
        QTest::newRow("eight apart: no pegs for grby, the orders of the other four")
            << kEightApart << std::vector{row(1, "grby", 0, 0)} << 24;
        // The red says that g is in the code. It has 4 places to stand, and the rest are three
        // different colours out of seven: 4 * 7 * 6 * 5 = 840.
        QTest::newRow("eight apart: gggg has one red") << kEightApart << std::vector{row(1, "gggg", 1, 0)} << 840;
    }
    void whatFitsTheRows()
    {
        QFETCH(Level, level);
        QFETCH(std::vector<PlayedRow>, rows);
        QFETCH(int, fitting);
        const std::vector<int> codes = solver().fitting(rows, level);
        QCOMPARE(int(codes.size()), fitting);
        // The right number of codes could still be the wrong codes, so each is held against the
        // level and the rows.
        for (int code : codes)
            QVERIFY(level.holds(Solver::codeAt(code)) && fits(Solver::codeAt(code), rows));
    }

    // The number is that of the first row which, with the rows before it, leaves no code of the
    // level; 0 stands for none, as rows count from 1. The first case is possible with goro, for
    // one: against grby its g is red and its r white, and against gggg its single g is one red.
    void impossiblePegs_data()
    {
        QTest::addColumn<Level>("level");
        QTest::addColumn<std::vector<PlayedRow>>("rows");
        QTest::addColumn<int>("firstImpossible");
        QTest::newRow("possible") << Level() << std::vector{row(1, "grby", 1, 1), row(2, "gggg", 1, 0)} << 0;
        // A try of one colour meets each g of the code in its own place, so it can give reds but
        // no white.
        QTest::newRow("a white peg for one colour alone") << Level() << std::vector{row(1, "gggg", 0, 1)} << 1;
        // Rows 1 to 3 rule out g, r and b. Of grby only y can still score, so row 4 can have one
        // peg at most, not two.
        QTest::newRow("row 4 contradicts rows 1 to 3")
            << Level()
            << std::vector{row(1, "gggg", 0, 0), row(2, "rrrr", 0, 0), row(3, "bbbb", 0, 0), row(4, "grby", 2, 0)} << 4;
        // The answer is the row's own number, 5, not its position in the list, 2: the rows may
        // skip numbers.
        QTest::newRow("counted by row number")
            << Level() << std::vector{row(2, "gggg", 2, 0), row(5, "gggg", 1, 0)} << 5;
        QTest::newRow("two reds for one colour") << Level() << std::vector{row(1, "gggg", 2, 0)} << 0;
        QTest::newRow("two reds for one colour where none repeats")
            << kSixApart << std::vector{row(1, "gggg", 2, 0)} << 1;
        QTest::newRow("a red for white") << Level() << std::vector{row(1, "wwww", 1, 0)} << 0;
        QTest::newRow("a red for white at six colours") << kSixColours << std::vector{row(1, "wwww", 1, 0)} << 1;
        QTest::newRow("six colours: row 2 against row 1")
            << kSixColours << std::vector{row(1, "grby", 0, 0), row(2, "oopp", 0, 0)} << 2;
        // Four pegs would need two g and two r. Without repeats a code has at most one of each, so
        // two pegs is the limit.
        QTest::newRow("eight apart: a red and three white for two colours")
            << kEightApart << std::vector{row(1, "ggrr", 1, 3)} << 1;
    }
    void impossiblePegs()
    {
        QFETCH(Level, level);
        QFETCH(std::vector<PlayedRow>, rows);
        QFETCH(int, firstImpossible);
        QCOMPARE(solver().firstImpossibleRow(rows, level).value_or(0), firstImpossible);
    }

    // The player reads which row no code of the level gives; where some code does, there
    // is a try of the level instead.
    void impossiblePegsAreToldPerLevel_data()
    {
        QTest::addColumn<Level>("level");
        QTest::addColumn<std::vector<PlayedRow>>("rows");
        QTest::addColumn<QString>("reason");
        QTest::newRow("two reds for one colour") << Level() << std::vector{row(1, "gggg", 2, 0)} << QString();
        QTest::newRow("two reds for one colour where none repeats")
            << kSixApart << std::vector{row(1, "gggg", 2, 0)} << "Rij 1 kan niet: geen code geeft deze pinnen.";
        QTest::newRow("the default: orange and purple left") << Level()
                                                             << std::vector{row(1, "grby", 0, 0), row(2, "oopp", 0, 0)}
                                                             << QString();
        QTest::newRow("six colours: nothing left")
            << kSixColours << std::vector{row(1, "grby", 0, 0), row(2, "oopp", 0, 0)}
            << "Rij 2 kan niet: geen code geeft deze pinnen samen met rij 1.";
        // After row 4 the colours o, p, w and s remain, good for 24 codes. Row 5 takes o away, and
        // three colours cannot fill four places without a repeat.
        QTest::newRow("eight apart: against the rows before")
            << kEightApart
            << std::vector{row(1, "gggg", 0, 0), row(2, "rrrr", 0, 0), row(3, "bbbb", 0, 0), row(4, "yyyy", 0, 0),
                           row(5, "oooo", 0, 0)}
            << "Rij 5 kan niet: geen code geeft deze pinnen samen met de rijen ervoor.";
    }
    void impossiblePegsAreToldPerLevel()
    {
        QFETCH(Level, level);
        QFETCH(std::vector<PlayedRow>, rows);
        QFETCH(QString, reason);
        const Suggestion suggestion = suggestFor(rows, solver(), level);
        QCOMPARE(suggestion.reason, reason);
        // Exactly one of the two is there, a reason or a try. The number of fitting codes is
        // filled in either way, and is 0 where there is a reason.
        QCOMPARE(suggestion.next.has_value(), reason.isEmpty());
        QCOMPARE(suggestion.fitting, int(solver().fitting(rows, level).size()));
        if (suggestion.next)
            QVERIFY(level.holds(*suggestion.next));
    }

    void suggestions_data()
    {
        QTest::addColumn<std::vector<PlayedRow>>("rows");
        QTest::addColumn<QByteArray>("next");
        QTest::newRow("the opening") << std::vector<PlayedRow>{} << QByteArray("grby");
        // Every row has the right colours, all in the wrong place. The first place has had g, r
        // and b, so it must be y; the second has had r, g and y, so b; the third b, y and g, so r;
        // g is left for the last.
        QTest::newRow("one code left") << std::vector{row(1, "grby", 0, 4), row(2, "rgyb", 0, 4), row(3, "bygr", 0, 4)}
                                       << QByteArray("ybrg");
    }
    void suggestions()
    {
        QFETCH(std::vector<PlayedRow>, rows);
        QFETCH(QByteArray, next);
        QCOMPARE(solver().suggest(rows), next);
    }

    void withTwoCodesLeftOneOfThemIsTried()
    {
        // Rows 1 and 2 fix three g and one r. Rows 3 and 4 rule out rggg and grgg, which would
        // have scored four reds there, so the r stands in the third or the last place.
        const std::vector rows{row(1, "gggg", 3, 0), row(2, "rrrr", 1, 0), row(3, "rggg", 2, 2), row(4, "grgg", 2, 2)};
        const std::vector<int> left = solver().fitting(rows);
        QCOMPARE(left, (std::vector{Solver::indexOf("ggrg"), Solver::indexOf("gggr")}));
        const int next = Solver::indexOf(solver().suggest(rows));
        // Trying one of the two finds the code in one or two tries; any other try would need two
        // in both cases.
        QVERIFY(next == left[0] || next == left[1]);
    }

    // The plan is followed on its own rows only: other rows get a try searched for them.
    void thePlanIsFollowedOnItsOwnRows()
    {
        const Code opening = Solver::openingTry();
        QCOMPARE(solver().planned({}), opening);
        QCOMPARE(solver().suggest({}), opening);
        const std::vector afterTheOpening{PlayedRow{1, opening, {0, 1}}};
        QVERIFY(solver().planned(afterTheOpening).has_value());
        QCOMPARE(solver().suggest(afterTheOpening), *solver().planned(afterTheOpening));
        // Any first try but the opening leaves the plan, so rrrr takes over should gggg be the
        // opening itself.
        const std::vector otherRows{row(1, opening == "gggg" ? "rrrr" : "gggg", 1, 0)};
        QVERIFY(!solver().planned(otherRows).has_value());
        // Asked at six colours, because only away from the default level does a suggestion have to
        // fit the rows.
        QVERIFY(fits(solver().suggest(otherRows, kSixColours), otherRows));
        QCOMPARE(Solver::plannedTries(), 6);
    }

    // Every code of the level played from an empty board with the suggestions: each try a
    // code of the level (one that fits the rows, away from the default level), every code
    // found within the level's planned tries; at the default level within six, and in
    // 5.01 tries on average at most.
    void theSolversOwnGameFindsEveryCode_data() { addEachLevel(); }
    void theSolversOwnGameFindsEveryCode()
    {
        QFETCH(Level, level);
        const std::vector<int> codes = Solver::codes(level);
        long total = 0;
        for (int index : codes) {
            const Code secret = Solver::codeAt(index);
            std::vector<PlayedRow> rows;
            // The empty test comes first because back() needs a row. Only four reds end the loop
            // normally; the check against plannedTries also stops a game that gets nowhere.
            while (rows.empty() || rows.back().score.reds != kCodeLength) {
                const Code attempt = solver().suggest(rows, level);
                QVERIFY2(level.holds(attempt), secret.constData());
                QVERIFY2(level == Level() || fits(attempt, rows), secret.constData());
                rows.push_back({int(rows.size()) + 1, attempt, scoreTry(secret, attempt)});
                QVERIFY2(int(rows.size()) <= Solver::plannedTries(level), secret.constData());
            }
            total += long(rows.size());
        }
        // Whole numbers avoid rounding: 501 * 4096 = 2052096, so the 4096 games together may take
        // at most 20520 tries.
        if (level == Level())
            QVERIFY2(total * 100 <= 501L * Solver::kCodes, qPrintable(QString::number(total)));
    }

    // The plan's tries are the planner's: a seeded sample of the positions of the plan
    // with few enough codes to weigh here, each the planner's choice.
    void thePlanIsThePlannersChoice_data() { addEachLevel(); }
    void thePlanIsThePlannersChoice()
    {
        QFETCH(Level, level);
        const StrategyPlanner planner(solver(), level);
        const std::vector<int> codes = Solver::codes(level);
        std::mt19937 random(20261218);
        std::uniform_int_distribution<size_t> anyCode(0, codes.size() - 1);
        int checked = 0;
        // Each game gives at most one position, and 60 games are the limit for finding 12. The
        // seed fixes the generator, but the standard leaves the distribution's method open, so
        // another library may draw other codes.
        for (int game = 0; game < 60 && checked < 12; ++game) {
            const Code secret = Solver::codeAt(codes[anyCode(random)]);
            std::vector<PlayedRow> rows;
            while (rows.empty() || rows.back().score.reds != kCodeLength) {
                const std::vector<int> left = solver().fitting(rows, level);
                const std::optional<Code> planned = solver().planned(rows, level);
                // The first planned position with 100 codes or fewer is weighed and ends this
                // game; until then the suggestions play on. The planner is given the tries still
                // left: with 6 planned and two rows played, 4.
                if (planned && left.size() <= 100) {
                    const int tries = Solver::plannedTries(level) - int(rows.size());
                    QCOMPARE(*planned, Solver::codeAt(planner.choose(left, tries).attempt));
                    ++checked;
                    break;
                }
                const Code attempt = solver().suggest(rows, level);
                rows.push_back({int(rows.size()) + 1, attempt, scoreTry(secret, attempt)});
            }
        }
        // Without this the test would pass even if hardly any planned position had been met.
        QCOMPARE(checked, 12);
    }

    // At every level the try for rows of a player's own (any codes, as a player may type)
    // is a code of the level, and one that fits the rows away from the default level.
    void aPlayersRowsGetATryOfTheLevel_data() { addEachLevel(); }
    void aPlayersRowsGetATryOfTheLevel()
    {
        QFETCH(Level, level);
        const std::vector<int> codes = Solver::codes(level);
        std::mt19937 random(20261219);
        std::uniform_int_distribution<size_t> levelCode(0, codes.size() - 1);
        std::uniform_int_distribution<int> anyCode(0, Solver::kCodes - 1);
        std::uniform_int_distribution<int> tries(1, 4);
        for (int position = 0; position < 40; ++position) {
            const Code secret = Solver::codeAt(codes[levelCode(random)]);
            std::vector<PlayedRow> rows;
            // The number of rows is drawn once. The loop has no step and goes by the rows added,
            // so a draw that hits the secret is made again and no row wins the game.
            for (int played = tries(random); int(rows.size()) < played;) {
                const Code attempt = Solver::codeAt(anyCode(random));
                if (attempt != secret)
                    rows.push_back({int(rows.size()) + 1, attempt, scoreTry(secret, attempt)});
            }
            const Suggestion suggestion = suggestFor(rows, solver(), level);
            // All the pegs come from one secret of the level, so at least that code fits and there
            // has to be a try, even when the rows use colours the level lacks.
            QVERIFY(suggestion.next.has_value());
            QVERIFY2(level.holds(*suggestion.next), suggestion.next->constData());
            QVERIFY2(level == Level() || fits(*suggestion.next, rows), suggestion.next->constData());
        }
    }

    // A row counts as played when its code is not the empty one, even with a gap in it; row 2 is
    // passed over and row 3 keeps its number.
    void savedRowsAndTheirPegs()
    {
        SavedGame game;
        game.codes.fill(kEmptyCode);
        game.pegs.fill('-');
        game.codes[1] = "grby";
        game.codes[3] = "gg-b";
        // Four pegs for each of rows 1 to 3, joined into one literal. Codes are indexed by row
        // number, but the pegs start at 0 with row 1. Copying 12 leaves out the closing zero. The
        // order within a row has no meaning: "w-r-" and "-rw-" are both one red and one white.
        const char pegs[] = "w-r-" "----" "-rw-";
        std::copy(pegs, pegs + 12, game.pegs.begin());
        const std::vector<PlayedRow> rows = playedRows(game);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].row, 1);
        QCOMPARE(rows[0].score, (Score{1, 1}));
        QCOMPARE(rows[1].row, 3);
        QCOMPARE(rows[1].attempt, QByteArray("gg-b"));
        QCOMPARE(rows[1].score, (Score{1, 1}));
    }
};

// Nothing here opens a window, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestSolver)
#include "tst_solver.moc"
