/*
 * Drives the form by mouse and checks how clicks on guess cells compose a try. A click gives the
 * cell a colour, writes its letter into Edit1 and copies that line to the clipboard, so what one
 * click leaves there is input to the next. CellColors carries the cycle: a cell's entry holds the
 * index of the colour it gets next. Clicks count in the current row, and clickToevoegen stores the
 * line as a try and moves that row on.
 */
#include "formfixture.h"
#include "window/cells.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

class TestComposing : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<FormFixture>();
        m_f->setMarks([&](ModeMarks &m) { m.automatic = false; });
        // Seven characters, so the rule for a six-character clipboard stays out of the tests that
        // set no text of their own, whatever the clipboard held before.
        QApplication::clipboard()->setText("nothing");
    }
    void cleanup() { m_f.reset(); }

    void aClickGivesTheCellItsNextColour()
    {
        TForm19 &form = m_f->form();
        m_f->leftClick(m_f->guessCell(1, 2));
        QCOMPARE(m_f->guessColor(1, 2), getColor('g'));
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!-g--"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("!-g--"));
        // Entry 0 holds the number of the cell clicked last, counted four to a row: row 1, column
        // 2 is 2, and a click on row 2, column 1 gives 5.
        QCOMPARE(m_f->state().CellColors[0], 2);
        QCOMPARE(m_f->state().CellColors[2], 2);
        QVERIFY(!ui(form).Edit1->hasSelectedText());
        QCOMPARE(QApplication::focusWidget(), ui(form).Edit1);
        QVERIFY(m_f->guessCell(1, 2)->text().isEmpty());
    }

    void nineClicksRunTheWholeCycle()
    {
        TForm19 &form = m_f->form();
        const QByteArray colours = "grbyopwsg";
        // The index runs one ahead of the colour shown: g is 1, so 2 comes next. After s, which is
        // 8, it wraps to 1, and the ninth click shows g again.
        const int next[] = {2, 3, 4, 5, 6, 7, 8, 1, 2};
        for (int i = 0; i < 9; ++i) {
            m_f->leftClick(m_f->guessCell(1, 4));
            QCOMPARE(letterOf(m_f->guessColor(1, 4)), colours[i]);
            QCOMPARE(m_f->state().CellColors[4], next[i]);
            // Character 0 is the !, so column 4 is character 4 of the line.
            QCOMPARE(ui(form).Edit1->text().at(4).toLatin1(), colours[i]);
        }
    }

    void aDoubleClickMovesTwoColoursOn()
    {
        TForm19 &form = m_f->form();
        // Both presses of the double click count: the first gives g, the second r, and b (3) is
        // next.
        m_f->doubleClick(m_f->guessCell(1, 1));
        QCOMPARE(m_f->guessColor(1, 1), getColor('r'));
        QCOMPARE(m_f->state().CellColors[1], 3);
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!r---"));
    }

    void cellsOfOtherRowsAreRefused()
    {
        TForm19 &form = m_f->form();
        ui(form).Edit1->setText("!rg--");
        QApplication::clipboard()->setText("clip");
        m_f->leftClick(m_f->guessCell(2, 1)); // tag 5
        QCOMPARE(m_f->guessColor(2, 1), getColor('-'));
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!rg--"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("clip"));
        QCOMPARE(m_f->state().CellColors[0], 5);
        // The refused click is still recorded in entry 0, but the cell's own place in the cycle
        // stays at 1.
        QCOMPARE(m_f->state().CellColors[5], 1);
        QCOMPARE(QApplication::focusWidget(), ui(form).Edit1);
    }

    void theComposableRowFollowsToevoegen()
    {
        TForm19 &form = m_f->form();
        // Three tries move the current row from 1 to 4. The line is set again in each round
        // because adding resets it to !----.
        for (int i = 0; i < 3; ++i) {
            ui(form).Edit1->setText("!rgby");
            m_f->clickToevoegen();
        }
        m_f->leftClick(m_f->guessCell(3, 1));
        QCOMPARE(m_f->guessColor(3, 1), getColor('r')); // row 3 keeps its try
        m_f->leftClick(m_f->guessCell(4, 1));
        QCOMPARE(m_f->guessColor(4, 1), getColor('g'));
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!g---"));
    }

    void sixCharacterClipboardPicksTheColour_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<char>("shown");
        QTest::addColumn<int>("nextIndex");
        QTest::addColumn<QString>("line");
        // The cell's next colour is b (index 3) in every row.
        QTest::newRow("ends in w") << "xxxxxw" << 'w' << 8 << "!w---";
        // The sixth character decides even when it is no colour: the cell shows - while its index
        // goes from 3 to 4, as in a plain click. In the row above, the index follows the letter
        // instead: w is 7, so 8 comes next.
        QTest::newRow("ends in -: no colour, the cycle goes on") << "!rgby-" << '-' << 4 << "!----";
        QTest::newRow("five characters: the cycle") << "!rgby" << 'b' << 4 << "!b---";
        QTest::newRow("seven characters: the cycle") << "!rgbyow" << 'b' << 4 << "!b---";
    }
    void sixCharacterClipboardPicksTheColour()
    {
        QFETCH(QString, clipboard);
        QFETCH(char, shown);
        QFETCH(int, nextIndex);
        QFETCH(QString, line);
        TForm19 &form = m_f->form();
        m_f->setState([&](GameState &s) { s.CellColors[1] = 3; });
        QApplication::clipboard()->setText(clipboard);
        m_f->leftClick(m_f->guessCell(1, 1));
        QCOMPARE(letterOf(m_f->guessColor(1, 1)), shown);
        QCOMPARE(m_f->state().CellColors[1], nextIndex);
        QCOMPARE(ui(form).Edit1->text(), line);
        QCOMPARE(QApplication::clipboard()->text(), line);
    }

    void aSixCharacterClipboardCountsForOneClickOnly()
    {
        TForm19 &form = m_f->form();
        // This text ends in o, and the click replaces it with !o---, which is five characters
        // long. The second click therefore finds no sixth character and takes g from the cycle.
        QApplication::clipboard()->setText("!rgbyo");
        m_f->leftClick(m_f->guessCell(1, 1));
        QCOMPARE(m_f->guessColor(1, 1), getColor('o'));
        m_f->leftClick(m_f->guessCell(1, 2));
        QCOMPARE(m_f->guessColor(1, 2), getColor('g')); // the clipboard now holds five
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!og--"));
    }

    void theLineIsCutOrFilledToFiveCharacters_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The click puts g in column 1, and what stands after the fifth character is dropped.
        QTest::newRow("longer is cut") << "!rgbyopw" << "!ggby";
        QTest::newRow("shorter is filled") << "!r" << "!g--";
        QTest::newRow("empty") << "" << "!g---";
    }
    void theLineIsCutOrFilledToFiveCharacters()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        TForm19 &form = m_f->form();
        ui(form).Edit1->setText(before);
        // The line !r already has its first letter, so that row clicks column 2: r stays, g
        // follows it and two dashes fill the rest, giving !rg--.
        m_f->leftClick(m_f->guessCell(1, before == "!r" ? 2 : 1));
        QCOMPARE(ui(form).Edit1->text(), after == "!g--" ? QStringLiteral("!rg--") : after);
    }

    void composedLineIsAddedWithToevoegen()
    {
        TForm19 &form = m_f->form();
        // Column 1 gets one click and column 4 gets four, so the columns stop at g, r, b and y.
        for (int column = 1; column <= 4; ++column)
            for (int clicks = 0; clicks < column; ++clicks)
                m_f->leftClick(m_f->guessCell(1, column));
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!grby"));
        m_f->clickToevoegen();
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("grby"));
        // The pending line keeps its leading !, while the stored try holds just the four letters.
        QCOMPARE(m_f->link.takePending(), std::optional<QByteArray>("!grby"));
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestComposing)
#include "tst_composing.moc"
