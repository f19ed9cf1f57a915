/*
 * Pins the exact RGB values that letters and pegs are drawn in, with black for whatever is no
 * colour letter. The letters go through a table, one run for each row, and the pegs are compared
 * directly.
 */
#include "window/cells.h"

#include <QTest>

class TestCells : public QObject
{
    Q_OBJECT

private slots:
    void displayColoursFollowTheTable_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<QColor>("color");
        QTest::newRow("g") << 'g' << QColor(0, 255, 0);
        QTest::newRow("r") << 'r' << QColor(255, 0, 0);
        QTest::newRow("b") << 'b' << QColor(0, 0, 255);
        QTest::newRow("y") << 'y' << QColor(255, 255, 0);
        QTest::newRow("o") << 'o' << QColor(255, 173, 0);
        QTest::newRow("p") << 'p' << QColor(255, 0, 170);
        QTest::newRow("w") << 'w' << QColor(255, 255, 255);
        QTest::newRow("s") << 's' << QColor(192, 192, 192);
        QTest::newRow("- is black") << '-' << QColor(0, 0, 0);
        QTest::newRow("upper case is black") << 'G' << QColor(0, 0, 0);
        QTest::newRow("byte above 0x7f is black") << char(0xE9) << QColor(0, 0, 0);
    }
    void displayColoursFollowTheTable()
    {
        QFETCH(char, letter);
        QFETCH(QColor, color);
        QCOMPARE(getColor(letter), color);
    }

    void pegColoursAreRedWhiteAndBlack()
    {
        QCOMPARE(pegColor('r'), QColor(255, 0, 0));
        QCOMPARE(pegColor('w'), QColor(255, 255, 255));
        // A missing peg is tied to the cell colour for '-', so the two must change together.
        QCOMPARE(pegColor('-'), getColor('-'));
    }
};

// QColor is a plain value that needs no QGuiApplication, so this runs without a display.
QTEST_GUILESS_MAIN(TestCells)
#include "tst_cells.moc"
