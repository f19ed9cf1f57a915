/*
 * Checks a code-breaking solver over 4096 four-letter codes, each known by an index from 0 to
 * 4095. Most tests hand it played rows, each a try with its red and white pegs, and compare which
 * codes still fit, which row cannot be true or what to try next. Others hold its answer table
 * against scoreTry and play whole games. All of them share one solver, so no test may depend on
 * what another asked.
 */
#include "solver/solver.h"

#include <QTest>

namespace {

PlayedRow row(int number, const char *attempt, int reds, int whites)
{
    return {number, QByteArray(attempt), {reds, whites}};
}

// Built on the first call and then reused. The reference is const, so tests can only ask.
const Solver &solver()
{
    static const Solver instance;
    return instance;
}

} // namespace

// Has to stand at global scope, ahead of the data functions, so that QFETCH can carry the rows as
// a test column.
Q_DECLARE_METATYPE(std::vector<PlayedRow>)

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
        // An empty position, a missing letter and a capital each make a string no code, and -1
        // cannot be mistaken for an index.
        QCOMPARE(Solver::indexOf("gg-g"), -1);
        QCOMPARE(Solver::indexOf("ggg"), -1);
        QCOMPARE(Solver::indexOf("Gggg"), -1);
    }

    // The solver's answers are the game's own scoring, for every code against a spread
    // of tries with every shape of colours.
    void theAnswersAreTheGamesScoring()
    {
        // Steps of 13 give 316 tries and include both ends, since 13 * 315 = 4095.
        for (int attempt = 0; attempt < Solver::kCodes; attempt += 13) {
            const Code tried = Solver::codeAt(attempt);
            for (int code = 0; code < Solver::kCodes; ++code) {
                const Score score = scoreTry(Solver::codeAt(code), tried);
                // Whites never exceed 4, so reds * 5 + whites is different for each score: 1 red
                // and 2 whites give 7. The try's index goes first, the code's second.
                if (solver().answer(attempt, code) != score.reds * 5 + score.whites)
                    QFAIL(qPrintable(QStringLiteral("%1 against %2").arg(QString::fromLatin1(tried),
                                                                          QString::fromLatin1(Solver::codeAt(code)))));
            }
        }
    }

    void whatFitsTheRows_data()
    {
        QTest::addColumn<std::vector<PlayedRow>>("rows");
        QTest::addColumn<int>("fitting");
        QTest::newRow("no rows") << std::vector<PlayedRow>{} << 4096;
        // Four colours remain for each of four positions: 4 * 4 * 4 * 4 = 256.
        QTest::newRow("no pegs for grby: four other colours") << std::vector{row(1, "grby", 0, 0)} << 256;
        // All four colours are present but none in its place, which 9 of the 24 orders satisfy.
        QTest::newRow("four white for grby") << std::vector{row(1, "grby", 0, 4)} << 9;
        QTest::newRow("the try itself") << std::vector{row(1, "grby", 4, 0)} << 1;
        // One position is fixed and three are free: 8 * 8 * 8 = 512.
        QTest::newRow("empty positions match nothing") << std::vector{row(1, "g---", 1, 0)} << 512;
        QTest::newRow("an empty try has no pegs") << std::vector{row(1, "----", 0, 0)} << 4096;
        QTest::newRow("a short try") << std::vector{row(1, "gg", 2, 0)} << 64;
        QTest::newRow("upper case is no colour") << std::vector{row(1, "GGGG", 0, 0)} << 4096;
        // One g and three r, so only the place of the g is open: 4 codes.
        QTest::newRow("two rows") << std::vector{row(1, "gggg", 1, 0), row(2, "rrrr", 3, 0)} << 4;
    }
    void whatFitsTheRows()
    {
        QFETCH(std::vector<PlayedRow>, rows);
        QFETCH(int, fitting);
        QCOMPARE(int(solver().fitting(rows).size()), fitting);
    }

    void impossiblePegs_data()
    {
        QTest::addColumn<std::vector<PlayedRow>>("rows");
        QTest::addColumn<int>("firstImpossible");
        QTest::newRow("possible") << std::vector{row(1, "grby", 1, 1), row(2, "gggg", 1, 0)} << 0;
        // Every g in the code already earns a red against gggg, so nothing is left over for a
        // white.
        QTest::newRow("a white peg for one colour alone") << std::vector{row(1, "gggg", 0, 1)} << 1;
        // Without g, r and b only the y of grby can score, so two reds are one too many.
        QTest::newRow("row 4 contradicts rows 1 to 3")
            << std::vector{row(1, "gggg", 0, 0), row(2, "rrrr", 0, 0), row(3, "bbbb", 0, 0), row(4, "grby", 2, 0)} << 4;
        // The answer is the number stored in the row, 5, and not its place in the list, 2.
        QTest::newRow("counted by row number") << std::vector{row(2, "gggg", 2, 0), row(5, "gggg", 1, 0)} << 5;
    }
    void impossiblePegs()
    {
        QFETCH(std::vector<PlayedRow>, rows);
        QFETCH(int, firstImpossible);
        // Rows count from 1, which leaves 0 free to mean that no row is impossible.
        QCOMPARE(solver().firstImpossibleRow(rows).value_or(0), firstImpossible);
    }

    void suggestions_data()
    {
        QTest::addColumn<std::vector<PlayedRow>>("rows");
        QTest::addColumn<QByteArray>("next");
        QTest::newRow("the opening") << std::vector<PlayedRow>{} << QByteArray("grby");
        // Each row rules out one colour per position: the first has lost g, r and b and must be y,
        // and the same reasoning gives b, r and g for the others.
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
        // The first two rows say three g and one r; the last two say the r is neither first nor
        // second.
        const std::vector rows{row(1, "gggg", 3, 0), row(2, "rrrr", 1, 0), row(3, "rggg", 2, 2), row(4, "grgg", 2, 2)};
        const std::vector<int> left = solver().fitting(rows);
        // The order of the list is compared too. The extra parentheses keep the macro from
        // splitting at the comma inside the braces.
        QCOMPARE(left, (std::vector{Solver::indexOf("ggrg"), Solver::indexOf("gggr")}));
        const int next = Solver::indexOf(solver().suggest(rows));
        QVERIFY(next == left[0] || next == left[1]);
    }

    // The book of second tries holds what the search gives after the opening.
    void theOpeningBookAgreesWithTheSearch()
    {
        const Code opening = Solver::openingTry();
        // Four reds would end the game, so no second try follows them.
        for (int reds = 0; reds < 4; ++reds) {
            for (int whites = 0; reds + whites <= 4; ++whites) {
                const std::vector<PlayedRow> rows{{1, opening, {reds, whites}}};
                const std::vector<int> codes = solver().fitting(rows);
                // Three reds and one white cannot occur: the last peg would have to be in its
                // place as well.
                if (codes.empty())
                    continue;
                QCOMPARE(solver().suggest(rows), Solver::codeAt(solver().search(codes, 1)));
            }
        }
    }

    // A sample of codes spread over all of them, each found within six tries.
    void everyCodeOfASampleIsFoundWithinSixTries()
    {
        for (int index = 0; index < Solver::kCodes; index += 61) {
            const Code secret = Solver::codeAt(index);
            std::vector<PlayedRow> rows;
            // The emptiness test must come first, because back() needs a row.
            while (rows.empty() || rows.back().score.reds != 4) {
                const Code attempt = solver().suggest(rows);
                rows.push_back({int(rows.size()) + 1, attempt, scoreTry(secret, attempt)});
                // A failed check leaves the test function, so this also ends the loop if the code
                // is never found.
                QVERIFY2(rows.size() <= 6, secret.constData());
            }
        }
    }

    void savedRowsAndTheirPegs()
    {
        SavedGame game;
        game.codes.fill(kEmptyCode);
        game.pegs.fill('-');
        // Rows 0 and 2 stay empty; the row number is the index into codes.
        game.codes[1] = "grby";
        game.codes[3] = "gg-b";
        // Four pegs a row, starting with row 1, so row 3 begins at offset 8. The array also holds
        // a closing zero, hence the copy of exactly 12.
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

QTEST_GUILESS_MAIN(TestSolver)
#include "tst_solver.moc"
