#include "rules/code.h"
#include "window/cells.h"

#include <QImage>
#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(Cell::Kind)

namespace {

// What a cell paints itself, on nothing: the board's surface under it is left out, so that
// every pixel it leaves untouched stays transparent. At the screen's scale.
QImage paintedAlone(Cell &cell)
{
    const qreal ratio = qApp->devicePixelRatio();
    QImage image((QSizeF(cell.size()) * ratio).toSize(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    cell.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor centreOf(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

int distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The pixels a cell covers wholly, and the rectangle they lie in.
struct Cover
{
    int pixels = 0;
    QRect bounds;
};

Cover solidCover(const QImage &image)
{
    Cover cover;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                ++cover.pixels;
                cover.bounds |= QRect(x, y, 1, 1);
            }
    return cover;
}

// A board cell of the kind, and the game-over panel's.
void cellRows()
{
    QTest::addColumn<Cell::Kind>("kind");
    QTest::addColumn<QSize>("size");
    QTest::newRow("guess") << Cell::Kind::Guess << QSize(34, 25);
    QTest::newRow("score") << Cell::Kind::Score << QSize(34, 25);
    QTest::newRow("hidden code") << Cell::Kind::Guess << QSize(34, 23);
}

} // namespace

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

    // What a tool reading the screen finds at a place's centre is its colour, exactly.
    void aPegsCentreIsItsColour_data() { cellRows(); }
    void aPegsCentreIsItsColour()
    {
        QFETCH(Cell::Kind, kind);
        QFETCH(QSize, size);
        for (const Colour &colour : kColours) {
            Cell cell(QStringLiteral("rij 1, plaats 1"), nullptr, kind);
            cell.resize(size);
            cell.setContent(getColor(colour.letter), colour.letter);
            QCOMPARE(centreOf(paintedAlone(cell)), getColor(colour.letter));
        }
    }

    // An empty place is a small dark hole: its centre is no colour of the table and not
    // black, and it covers far less than a peg, so that it is not read as a black peg.
    void anEmptyPlaceIsAHole_data() { cellRows(); }
    void anEmptyPlaceIsAHole()
    {
        QFETCH(Cell::Kind, kind);
        QFETCH(QSize, size);
        Cell empty(QStringLiteral("rij 1, plaats 1"), nullptr, kind);
        empty.resize(size);
        const QImage hole = paintedAlone(empty);
        const QColor centre = centreOf(hole);
        QCOMPARE(centre.alpha(), 255);
        QVERIFY2(distance(centre, getColor('-')) > 60, qPrintable(centre.name()));
        for (const Colour &colour : kColours)
            QVERIFY2(distance(centre, getColor(colour.letter)) > 60, qPrintable(centre.name()));
        // Darker than any peg's colour: a hole, not a peg.
        QVERIFY(centre.lightness() < 80);

        Cell peg(QStringLiteral("rij 1, plaats 1"), nullptr, kind);
        peg.resize(size);
        peg.setContent(getColor('s'), 's');
        QVERIFY(solidCover(hole).pixels * 3 < solidCover(paintedAlone(peg)).pixels);
        QVERIFY(solidCover(hole).pixels > 0);
    }

    // A score peg is round, and smaller than a guess peg in a cell of the same size.
    void aScorePegIsASmallRoundPeg_data()
    {
        QTest::addColumn<char>("peg");
        QTest::newRow("red") << 'r';
        QTest::newRow("white") << 'w';
    }
    void aScorePegIsASmallRoundPeg()
    {
        QFETCH(char, peg);
        Cell score(QStringLiteral("rij 1, pin 1"), nullptr, Cell::Kind::Score);
        Cell guess(QStringLiteral("rij 1, plaats 1"), nullptr, Cell::Kind::Guess);
        for (Cell *cell : {&score, &guess}) {
            cell->resize(34, 25);
            cell->setContent(pegColor(peg), peg);
        }
        const QImage image = paintedAlone(score);
        const Cover small = solidCover(image);
        const Cover large = solidCover(paintedAlone(guess));
        QCOMPARE(centreOf(image), pegColor(peg));
        QVERIFY2(std::abs(small.bounds.width() - small.bounds.height()) <= 1,
                 qPrintable(QStringLiteral("%1x%2").arg(small.bounds.width()).arg(small.bounds.height())));
        // A disc, not a square: its pixels are about a circle's share of its rectangle.
        const double circle = M_PI / 4 * small.bounds.width() * small.bounds.height();
        QVERIFY2(std::abs(small.pixels - circle) < circle * 0.15, qPrintable(QString::number(small.pixels)));
        QVERIFY(std::abs(small.bounds.center().x() - image.width() / 2) <= 1);
        QVERIFY(small.bounds.width() * 4 < large.bounds.width() * 3);
        QVERIFY(small.bounds.width() * 3 > large.bounds.width());
    }

    // Whatever a place holds, its peg, the peg's shadow and its letter stay inside it: the
    // cell's outermost pixels show the board under it.
    void nothingIsPaintedAtTheCellsEdge_data() { cellRows(); }
    void nothingIsPaintedAtTheCellsEdge()
    {
        QFETCH(Cell::Kind, kind);
        QFETCH(QSize, size);
        const QByteArray contents = QByteArray("grbyopws-");
        for (bool letters : {false, true})
            for (char letter : contents) {
                Cell cell(QStringLiteral("rij 1, plaats 1"), nullptr, kind);
                cell.resize(size);
                cell.setContent(getColor(letter), letter);
                cell.setShowsLetter(letters);
                const QImage image = paintedAlone(cell);
                const int ratio = int(image.devicePixelRatio());
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        const bool edge = x < ratio || y < ratio || x >= image.width() - ratio
                                          || y >= image.height() - ratio;
                        if (edge && qAlpha(image.pixel(x, y)) != 0)
                            QFAIL(qPrintable(QStringLiteral("'%1'%2 paints %3,%4")
                                                 .arg(QLatin1Char(letter))
                                                 .arg(letters ? " with its letter" : "")
                                                 .arg(x)
                                                 .arg(y)));
                    }
            }
    }
};

QTEST_MAIN(TestCells)
#include "tst_cells.moc"
