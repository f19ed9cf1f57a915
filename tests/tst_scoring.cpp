/*
 * Checks the counting of red and white pegs and the choice of a game's outcome, using tables of
 * literal cases. Qt Test runs each slot ending in _data first, then calls the slot of the same
 * name once for each row, which fetches its columns by name. The second pair passes the result of
 * scoreTry on to decideOutcome, so it exercises both functions together.
 */
#include "rules/scoring.h"

#include <QTest>

class TestScoring : public QObject
{
    Q_OBJECT

private slots:
    void countsRedAndWhitePegs_data()
    {
        // Rows must stream their values in this column order and with these exact types; a bare
        // string literal would be stored as a QString, hence the explicit QByteArray.
        QTest::addColumn<QByteArray>("reference");
        QTest::addColumn<QByteArray>("attempt");
        QTest::addColumn<int>("reds");
        QTest::addColumn<int>("whites");
        // The first two g's are red, which leaves r and b against g and r: the r earns the one
        // white, and the third g finds no g left.
        QTest::newRow("ggrb vs gggr: third g earns nothing") << QByteArray("ggrb") << QByteArray("gggr") << 2 << 1;
        QTest::newRow("gyrg vs ggyy: second y unmatched") << QByteArray("gyrg") << QByteArray("ggyy") << 1 << 2;
        QTest::newRow("rrgg vs grrr: three r, two pegs") << QByteArray("rrgg") << QByteArray("grrr") << 1 << 2;
        QTest::newRow("all right") << QByteArray("rgby") << QByteArray("rgby") << 4 << 0;
        QTest::newRow("all swapped") << QByteArray("rgby") << QByteArray("gryb") << 0 << 4;
        QTest::newRow("nothing shared") << QByteArray("rrrr") << QByteArray("gbyo") << 0 << 0;
        QTest::newRow("duplicates in the reference") << QByteArray("bbgg") << QByteArray("gbbo") << 1 << 2;
        QTest::newRow("duplicates in the try") << QByteArray("rgbo") << QByteArray("oooo") << 1 << 0;
        // A dash counts as a colour here: the second position is red, and the remaining r, b and
        // dash each find a partner elsewhere, giving three whites.
        QTest::newRow("- in the reference matches an empty try position") << QByteArray("r-b-") << QByteArray("--rb") << 1 << 3;
        QTest::newRow("- in the try matches nothing else") << QByteArray("rgby") << QByteArray("----") << 0 << 0;
        QTest::newRow("empty reference: nothing") << QByteArray() << QByteArray("rgby") << 0 << 0;
        QTest::newRow("short reference") << QByteArray("gb") << QByteArray("bgrr") << 0 << 2;
        // Both pegs of the reference are used up by the reds, so the repeated g and b earn no
        // white.
        QTest::newRow("short reference, right place") << QByteArray("gb") << QByteArray("gbgb") << 2 << 0;
        QTest::newRow("short try") << QByteArray("rgby") << QByteArray("yr") << 0 << 2;
        QTest::newRow("empty try") << QByteArray("rgby") << QByteArray() << 0 << 0;
        QTest::newRow("both short and equal") << QByteArray("rg") << QByteArray("rg") << 2 << 0;
    }
    void countsRedAndWhitePegs()
    {
        QFETCH(QByteArray, reference);
        QFETCH(QByteArray, attempt);
        QFETCH(int, reds);
        QFETCH(int, whites);
        const Score score = scoreTry(reference, attempt);
        QCOMPARE(score.reds, reds);
        QCOMPARE(score.whites, whites);
    }

    void outcomesAreTestedInOrder_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("attempt");
        QTest::addColumn<bool>("maker");
        QTest::addColumn<bool>("breaker");
        QTest::addColumn<bool>("computer");
        QTest::addColumn<int>("outcome");
        // The two differ only in the last peg; right must stay equal to the reference in the test
        // slot below.
        const QByteArray right("gbbs"), wrong("gbbo");
        // These letters also appear in the names of the rows with both roles.
        const int A = int(Outcome::BreakerLoses), B = int(Outcome::MakerLoses),
                  C = int(Outcome::MakerWinsThenGoOn), D = int(Outcome::BreakerWins),
                  E = int(Outcome::GoOn);
        // With the computer flag a right try gives D although both roles are set; without the
        // flag, the same roles give B in the last row.
        QTest::newRow("computer: right try wins") << 5 << right << true << true << true << D;
        QTest::newRow("computer: wrong 12th loses") << 12 << wrong << true << true << true << A;
        QTest::newRow("computer: right 12th wins") << 12 << right << true << true << true << D;
        QTest::newRow("computer: wrong try goes on") << 5 << wrong << true << true << true << E;
        QTest::newRow("breaker: right") << 3 << right << false << true << false << D;
        QTest::newRow("breaker: wrong 12th") << 12 << wrong << false << true << false << A;
        QTest::newRow("breaker: wrong") << 11 << wrong << false << true << false << E;
        QTest::newRow("maker: cracked") << 4 << right << true << false << false << B;
        QTest::newRow("maker: cracked on 12") << 12 << right << true << false << false << B;
        // Row 12 is where a wrong try stops meaning E, provided a role is set: A for the breaker,
        // C for the maker alone.
        QTest::newRow("maker: wrong 12th") << 12 << wrong << true << false << false << C;
        QTest::newRow("maker: wrong") << 6 << wrong << true << false << false << E;
        QTest::newRow("no role: right") << 2 << right << false << false << false << D;
        QTest::newRow("no role: wrong 12th") << 12 << wrong << false << false << false << E;
        // Both A and C would fit this row, so it pins down which is tested first.
        QTest::newRow("both roles: A before C") << 12 << wrong << true << true << false << A;
        QTest::newRow("both roles: B when right") << 7 << right << true << true << false << B;
    }
    void outcomesAreTestedInOrder()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, attempt);
        QFETCH(bool, maker);
        QFETCH(bool, breaker);
        QFETCH(bool, computer);
        QFETCH(int, outcome);
        const QByteArray reference("gbbs");
        const Score score = scoreTry(reference, attempt);
        QCOMPARE(int(decideOutcome(row, reference, attempt, score, {maker, breaker, computer})), outcome);
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestScoring)
#include "tst_scoring.moc"
