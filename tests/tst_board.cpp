/*
 * Checks the arithmetic that ties a board position to its guess cell, score cell, tag and peg
 * index, the mapping between colour letters and colour numbers, and the cutting of codes to
 * length. Qt Test runs a method once for each row that its _data partner adds, and QFETCH reads
 * the row's columns by name. The numbering is tested with rows worked out by hand and with a sweep
 * of the whole board that finds gaps and repeats. The tests share no state, so they may run alone
 * or in any order.
 */
#include "rules/code.h"

#include <QTest>

#include <algorithm>
#include <numeric>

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
        // Where char is signed this byte is -23, so it must end as 0 and not as an offset before
        // the start of a table.
        QTest::newRow("byte above 0x7f") << char(0xE9) << 0;
    }
    void colourLettersFollowTheTable()
    {
        QFETCH(char, letter);
        QFETCH(int, index);
        QCOMPARE(colorIndex(letter), index);
        QCOMPARE(isColorLetter(letter), index > 0);
        // Only real colours are turned back into a letter: several characters give index 0, so 0
        // has no single letter to return to.
        if (index > 0)
            QCOMPARE(colorLetter(index), letter);
    }

    // The cells as the board lists them: row t, column c is guess cell Edit(4t + c - 2)
    // with its tag, and score cell Edit(4t + c + 46) with its peg.
    void boardNumbering_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("guessCell");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("scoreCell");
        QTest::addColumn<int>("peg");
        QTest::newRow("first") << 1 << 1 << 3 << 1 << 51 << 0;
        QTest::newRow("end of row 1") << 1 << 4 << 6 << 4 << 54 << 3;
        QTest::newRow("start of row 2") << 2 << 1 << 7 << 5 << 55 << 4;
        // Guess cell 4*3 + 2 - 2 = 12, tag 12 - 2 = 10, peg 10 - 1 = 9, score cell 12 + 48 = 60.
        QTest::newRow("row 3 column 2") << 3 << 2 << 12 << 10 << 60 << 9;
        QTest::newRow("last") << 12 << 4 << 50 << 48 << 98 << 47;
    }
    void boardNumbering()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, guessCell);
        QFETCH(int, tag);
        QFETCH(int, scoreCell);
        QFETCH(int, peg);
        QCOMPARE(guessCellNumber(row, column), guessCell);
        QCOMPARE(scoreCellNumber(row, column), scoreCell);
        QCOMPARE(pegIndex(row, column), peg);
        QCOMPARE(tagRow(tag), row);
        QCOMPARE(tagColumn(tag), column);
        QCOMPARE(tagCellNumber(tag), guessCell);
        QCOMPARE(cellTag(guessCell), tag);
        // Cell numbers count from 0, so the highest score cell, 98, must still fit in a range of
        // kCellCount numbers.
        QVERIFY(scoreCell < kCellCount);
    }

    // Row by row, left to right, the tags run 1 to 48 and the pegs 0 to 47; the guess
    // cells are Edit3 to Edit50 and the score cells Edit51 to Edit98, each once.
    void theCellsCoverTheBoardOnce()
    {
        QList<int> tags;
        QList<int> pegs;
        QList<int> guessCells;
        QList<int> scoreCells;
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                const int guessCell = guessCellNumber(row, column);
                // The tag is taken from the cell number, not from the position, so the two checks
                // below close the circle: position to cell to tag and back.
                tags << cellTag(guessCell);
                pegs << pegIndex(row, column);
                guessCells << guessCell;
                scoreCells << scoreCellNumber(row, column);
                QCOMPARE(tagRow(tags.last()), row);
                QCOMPARE(tagColumn(tags.last()), column);
            }
        }
        const auto from = [](int first) {
            // 48 is written out instead of kRows * kColumns, so changing either constant fails the
            // comparisons.
            QList<int> numbers(48);
            std::iota(numbers.begin(), numbers.end(), first);
            return numbers;
        };
        // Tags and pegs are compared unsorted, which proves their order as well. The cells are
        // sorted first, so for them only a gap, a repeat or a wrong range fails.
        QCOMPARE(tags, from(1));
        QCOMPARE(pegs, from(0));
        std::sort(guessCells.begin(), guessCells.end());
        std::sort(scoreCells.begin(), scoreCells.end());
        QCOMPARE(guessCells, from(3));
        QCOMPARE(scoreCells, from(51));
        QCOMPARE(kCellCount, 99);
    }

    // Longer text loses its tail and shorter text is not padded. The column "empty" means equal to
    // kEmptyCode, the four dashes; text without characters is therefore expected to be false.
    void codesKeepAtMostFourCharacters_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<bool>("empty");
        QTest::newRow("four") << QByteArray("rgby") << QByteArray("rgby") << false;
        QTest::newRow("five") << QByteArray("rgbyo") << QByteArray("rgby") << false;
        QTest::newRow("two is shorter, not ----") << QByteArray("rg") << QByteArray("rg") << false;
        QTest::newRow("three dashes are not ----") << QByteArray("---") << QByteArray("---") << false;
        QTest::newRow("----") << QByteArray("----") << QByteArray("----") << true;
        QTest::newRow("five dashes give ----") << QByteArray("-----") << QByteArray("----") << true;
        QTest::newRow("empty") << QByteArray() << QByteArray() << false;
    }
    void codesKeepAtMostFourCharacters()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, code);
        QFETCH(bool, empty);
        QCOMPARE(makeCode(text), code);
        QCOMPARE(makeCode(text) == kEmptyCode, empty);
    }
};

QTEST_GUILESS_MAIN(TestBoard)
#include "tst_board.moc"
