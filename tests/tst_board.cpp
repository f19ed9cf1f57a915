/*
 * Checks the colour letters, the board numbering and the cutting of codes against literal tables,
 * so that a changed number fails here. Qt Test runs a test once for each row of the function of
 * the same name ending in _data, and QFETCH finds a column by its name and type. The tests share
 * no state and can run in any order.
 */
#include "rules/code.h"

#include <QTest>

class TestBoard : public QObject
{
    Q_OBJECT

private slots:
    void colourLettersFollowTheTable_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<int>("index");
        QTest::newRow("g") << 'g' << 1;
        QTest::newRow("r") << 'r' << 2;
        QTest::newRow("b") << 'b' << 3;
        QTest::newRow("y") << 'y' << 4;
        QTest::newRow("o") << 'o' << 5;
        QTest::newRow("p") << 'p' << 6;
        QTest::newRow("w") << 'w' << 7;
        QTest::newRow("s") << 's' << 8;
        QTest::newRow("- is no colour") << '-' << 0;
        QTest::newRow("upper case is no colour") << 'G' << 0;
        QTest::newRow("digit is no colour") << '3' << 0;
        // Where char is signed this byte is negative, so a lookup that used it directly as an
        // index would read before its table.
        QTest::newRow("byte above 0x7f") << char(0xE9) << 0;
    }
    void colourLettersFollowTheTable()
    {
        QFETCH(char, letter);
        QFETCH(int, index);
        QCOMPARE(colorIndex(letter), index);
        QCOMPARE(isColorLetter(letter), index > 0);
        // Index 0 has no letter to go back to, so the way back is checked for 1 to 8 only.
        if (index > 0)
            QCOMPARE(colorLetter(index), letter);
    }

    void boardNumbering_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("guessCell");
        QTest::addColumn<int>("scoreCell");
        QTest::addColumn<int>("peg");
        QTest::newRow("first") << 1 << 1 << 3 << 51 << 0;
        // The tag is 4 * 2 + 2 = 10, which gives guess cell 10 + 2 = 12, score cell 12 + 48 = 60
        // and peg 10 - 1 = 9.
        QTest::newRow("row 3 column 2") << 3 << 2 << 12 << 60 << 9;
        QTest::newRow("last") << 12 << 4 << 50 << 98 << 47;
    }
    void boardNumbering()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, guessCell);
        QFETCH(int, scoreCell);
        QFETCH(int, peg);
        QCOMPARE(guessCellNumber(row, column), guessCell);
        QCOMPARE(scoreCellNumber(row, column), scoreCell);
        QCOMPARE(pegIndex(row, column), peg);
        // Tags run from 1 to 48, row by row, and must lead back to the same row, column and guess
        // cell.
        const int tag = 4 * (row - 1) + column;
        QCOMPARE(tagRow(tag), row);
        QCOMPARE(tagColumn(tag), column);
        QCOMPARE(tagCellNumber(tag), guessCell);
        QCOMPARE(cellTag(guessCell), tag);
        QVERIFY(scoreCell < kCellCount);
    }

    void codesKeepAtMostFourCharacters_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("four") << QByteArray("rgby") << QByteArray("rgby");
        QTest::newRow("five") << QByteArray("rgbyo") << QByteArray("rgby");
        QTest::newRow("two is shorter, not ----") << QByteArray("rg") << QByteArray("rg");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void codesKeepAtMostFourCharacters()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, code);
        QCOMPARE(makeCode(text), code);
        // A short or empty text stays as it is and is not turned into kEmptyCode.
        QVERIFY(makeCode(text).size() < 4 ? makeCode(text) != kEmptyCode : true);
    }
};

QTEST_GUILESS_MAIN(TestBoard)
#include "tst_board.moc"
