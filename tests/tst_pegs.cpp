/*
 * Clicks the score cells of a real form and checks the stored peg letters against the colours
 * drawn. A left click moves one cell on from no peg to white, to red and back to none. A right
 * click on the same cells adds the try in the code line instead. Each test gets its own fixture,
 * so the board starts empty.
 */
#include "formfixture.h"
#include "window/cells.h"

#include <QAction>
#include <QTest>

class TestPegs : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup() { m_f.reset(); }

    void clicksCycleNoPegWhiteRed_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("row 1 column 1") << 1 << 1;
        QTest::newRow("row 7 column 3, no try there") << 7 << 3;
        QTest::newRow("row 12 column 4") << 12 << 4;
    }
    void clicksCycleNoPegWhiteRed()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        TForm19 &form = m_f->form();
        // Starting from "-", four clicks go once round the cycle and one step further, which shows
        // that red wraps to no peg.
        const char expected[] = {'w', 'r', '-', 'w'};
        for (char peg : expected) {
            m_f->leftClick(ui(form).scoreCell(row, column));
            QCOMPARE(m_f->state().ScorePegs[pegIndex(row, column)], peg);
            QCOMPARE(m_f->scoreColor(row, column), pegColor(peg));
        }
        // Nothing else changes.
        QVERIFY(!ui(form).Save1->isEnabled());
        QVERIFY(!m_f->link.hasPending());
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("1"));
        QVERIFY(ui(form).scoreCell(row, column)->text().isEmpty());
        // The fourth click leaves this cell white, so exactly one peg on the whole board may
        // differ from "-".
        int changed = 0;
        for (char peg : m_f->state().ScorePegs)
            changed += peg != '-';
        QCOMPARE(changed, 1);
    }

    void aDoubleClickAdvancesOnce()
    {
        TForm19 &form = m_f->form();
        // A double click delivers two presses, but the peg must stop at white and not reach red.
        m_f->doubleClick(ui(form).scoreCell(2, 2));
        QCOMPARE(m_f->state().ScorePegs[pegIndex(2, 2)], 'w');
    }

    void scoredPegsCycleOnFromTheirLetter()
    {
        TForm19 &form = m_f->form();
        // Letter and cell are set together so that they agree before the click.
        m_f->setState([&](GameState &s) { s.ScorePegs[pegIndex(1, 1)] = 'r'; });
        ui(form).scoreCell(1, 1)->setContent(pegColor('r'), 'r');
        m_f->leftClick(ui(form).scoreCell(1, 1));
        QCOMPARE(m_f->state().ScorePegs[pegIndex(1, 1)], '-');
        QCOMPARE(m_f->scoreColor(1, 1), pegColor('-'));
    }

    void theRightButtonAddsATryInsteadOfAPeg()
    {
        TForm19 &form = m_f->form();
        m_f->setMarks([&](ModeMarks &m) { m.automatic = false; });
        m_f->setCodeLine("!rgby");
        m_f->rightClick(ui(form).scoreCell(5, 1));
        QCOMPARE(m_f->state().ScorePegs[pegIndex(5, 1)], '-');
        // The try goes to row 1, the next free row, although row 5 was clicked.
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rgby"));
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestPegs)
#include "tst_pegs.moc"
