/*
 * Checks the ways a code line becomes a try: the Toevoegen button, Enter in either field, a right
 * press on the board, and pasting. The line goes to the link as pending unless the player is the
 * code maker; its letters are painted and stored in TryCodes on the row that the counter in Edit2
 * names. The counter then moves on, stopping at 12, and Edit1 returns to !---- unless the computer
 * mark is set. The tests set marks and state through a new FormFixture and read the outcome back
 * from the widgets, the state and the link.
 */
#include "formfixture.h"
#include "window/cells.h"
#include "window/tframe23.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

class TestEntering : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<FormFixture>();
        m_f->setMarks([&](ModeMarks &m) { m.automatic = false; }); // entering alone, no scoring
    }
    void cleanup()
    {
        // A right press or context menu event on the code line can leave its menu open. It is
        // closed while the form still exists, before the fixture goes.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        m_f.reset();
    }

    void toevoegenAddsTheCodeLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("counter");
        QTest::addColumn<bool>("maker");
        QTest::addColumn<bool>("computer");
        QTest::addColumn<QByteArray>("painted");   // row letters after, from an all-orange row
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("pending");      // "<none>" when nothing is pending
        QTest::addColumn<int>("nextCounter");
        QTest::addColumn<QString>("lineAfter");
        QTest::newRow("rgby on row 1") << "!rgby" << 1 << false << false << QByteArray("rgby")
                                       << QByteArray("rgby") << "!rgby" << 2 << "!----";
        // Painting and storing differ here: r paints its cell, while the capital G and the two
        // missing letters leave theirs orange. TryCodes takes the letters as typed, rG, without
        // filling them to four.
        QTest::newRow("upper case and short line keep colours")
            << "!rG" << 1 << false << false << QByteArray("rooo") << QByteArray("rG") << "!rG" << 2 << "!----";
        QTest::newRow("- paints black") << "!-r-s" << 3 << false << false << QByteArray("-r-s")
                                        << QByteArray("-r-s") << "!-r-s" << 4 << "!----";
        QTest::newRow("any first character") << "xrgby" << 1 << false << false << QByteArray("rgby")
                                             << QByteArray("rgby") << "xrgby" << 2 << "!----";
        // The fifth letter reaches the link but neither the board nor TryCodes.
        QTest::newRow("five letters: board takes four, line sent whole")
            << "!rgbyo" << 2 << false << false << QByteArray("rgby") << QByteArray("rgby") << "!rgbyo" << 3 << "!----";
        QTest::newRow("empty line is a try too") << "" << 1 << false << false << QByteArray("oooo")
                                                 << QByteArray() << "" << 2 << "!----";
        QTest::newRow("code maker sends nothing") << "!gbbs" << 1 << true << false << QByteArray("gbbs")
                                                  << QByteArray("gbbs") << "<none>" << 2 << "!----";
        // With the computer mark the line stays in Edit1, so the same try can be added again
        // without typing.
        QTest::newRow("computer keeps the line") << "!gbbs" << 5 << false << true << QByteArray("gbbs")
                                                 << QByteArray("gbbs") << "!gbbs" << 6 << "!gbbs";
        // The board has twelve rows, so the counter stays at 12 and the next try lands on the same
        // row.
        QTest::newRow("row 12 stays row 12") << "!yyyy" << 12 << false << false << QByteArray("yyyy")
                                             << QByteArray("yyyy") << "!yyyy" << 12 << "!----";
        // The field turns 0 into 1 as soon as it is set, so the try lands on row 1 and the counter
        // goes to 2.
        QTest::newRow("counter 0 counts as row 1") << "!rgby" << 0 << false << false << QByteArray("rgby")
                                                   << QByteArray("rgby") << "!rgby" << 2 << "!----";
    }
    void toevoegenAddsTheCodeLine()
    {
        QFETCH(QString, line);
        QFETCH(int, counter);
        QFETCH(bool, maker);
        QFETCH(bool, computer);
        QFETCH(QByteArray, painted);
        QFETCH(QByteArray, stored);
        QFETCH(QString, pending);
        QFETCH(int, nextCounter);
        QFETCH(QString, lineAfter);
        TForm19 &form = m_f->form();
        m_f->setMarks([&](ModeMarks &m) { m.codeMaker = maker; });
        m_f->setMarks([&](ModeMarks &m) { m.computer = computer; });
        ui(form).Edit2->setText(QString::number(counter));
        // Mirrors the field's own correction of 0 to 1; the formula for the letters below needs a
        // row of at least 1.
        const int row = std::max(counter, 1);
        m_f->setState([&](GameState &s) {
            s.CurrentTry = row; // as the program keeps them: the current row marked
            s.highlightedRows.fill(false);
            s.highlightedRows[row] = true;
            // Letters are numbered through the whole board from 1, four to a row: row 3, column 2
            // is 4 * 2 + 2 = 10. Starting from orange shows which cells the try leaves alone.
            for (int column = 1; column <= 4; ++column)
                s.shownLetters[4 * (row - 1) + column] = 'o';
        });

        m_f->setCodeLine(line);
        m_f->clickToevoegen();

        QCOMPARE(m_f->rowLetters(row), painted);
        QCOMPARE(m_f->state().TryCodes[row], stored);
        QCOMPARE(m_f->rowPegColors(row), QByteArray("----")); // no score cell touched
        const std::optional<QByteArray> sent = m_f->link.takePending();
        if (pending == "<none>")
            QVERIFY(!sent);
        else
            QCOMPARE(sent, std::optional<QByteArray>(pending.toLatin1()));
        QCOMPARE(ui(form).Edit2->text(), QString::number(nextCounter));
        // The field and the state each keep the current row, and adding must move both.
        QCOMPARE(m_f->state().CurrentTry, nextCounter);
        QCOMPARE(ui(form).Edit1->text(), lineAfter);
        QVERIFY(ui(form).Save1->isEnabled());
        // Exactly one row may be marked: the mark moves from the old row to the new one, or stays
        // where it is at row 12.
        QCOMPARE(m_f->highlightedRows(), QList<int>{nextCounter});
        // A row without a try holds four dashes, so a try that spilled into another row would show
        // here.
        for (int other = 1; other <= 12; ++other)
            if (other != row)
                QCOMPARE(m_f->state().TryCodes[other], QByteArray("----"));
    }

    void twelveTriesFillTheBoardAndTheLastIsReplaced()
    {
        TForm19 &form = m_f->form();
        // Thirteen tries for twelve rows; the last one has no row of its own.
        const char *tries[] = {"rrrr", "gggg", "bbbb", "yyyy", "oooo", "pppp",
                               "wwww", "ssss", "rgby", "gbyo", "byop", "yopw", "opws"};
        for (const char *code : tries) {
            m_f->setCodeLine(QStringLiteral("!") + code);
            m_f->clickToevoegen();
        }
        // Tries count from 0 and rows from 1, hence row - 1. Row 12 is left to the checks below,
        // since two tries went there.
        for (int row = 1; row <= 11; ++row)
            QCOMPARE(m_f->state().TryCodes[row], QByteArray(tries[row - 1]));
        QCOMPARE(m_f->state().TryCodes[12], QByteArray("opws")); // the thirteenth replaced the twelfth
        QCOMPARE(m_f->rowLetters(12), QByteArray("opws"));
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("12"));
        QCOMPARE(m_f->highlightedRows(), QList<int>{12});
    }

    void enterInTheCodeLineAddsTheTry()
    {
        TForm19 &form = m_f->form();
        ui(form).Edit1->setFocus();
        ui(form).Edit1->setText("!gbbs");
        bool returnPressed = false;
        // This signal would fire if the key reached the line edit's own handling. It stays silent
        // because the form takes the key first, which keeps one press from counting in two places.
        connect(ui(form).Edit1, &QLineEdit::returnPressed, this, [&] { returnPressed = true; });
        QTest::keyClick(ui(form).Edit1, Qt::Key_Return);
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("gbbs"));
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("2"));
        QVERIFY(!returnPressed); // the key is consumed
        // The first Enter reset the line to !----, so this one adds a try of four dashes. TryCodes
        // looks the same as an unused row; the counter going to 3 is what proves the try was
        // added.
        QTest::keyClick(ui(form).Edit1, Qt::Key_Enter); // keypad Enter too
        QCOMPARE(m_f->state().TryCodes[2], QByteArray("----"));
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("3"));
    }

    void tryCounterTakesDigitsAndAddsOnEnter()
    {
        TForm19 &form = m_f->form();
        ui(form).Edit2->clear();
        // Keys are filtered one by one: a, - and x are dropped and the 5 between them stays.
        QTest::keyClicks(ui(form).Edit2, "a5-x");
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("5")); // letters and signs are discarded
        // Backspace is no digit, yet it must pass the filter, or the counter could not be
        // corrected.
        QTest::keyClick(ui(form).Edit2, Qt::Key_Backspace);
        QCOMPARE(ui(form).Edit2->text(), QString());
        QTest::keyClicks(ui(form).Edit2, "7");
        m_f->setCodeLine("!pppp");
        // Enter in the counter adds the line to the row just typed: pppp lands on row 7 and the
        // counter goes to 8.
        QTest::keyClick(ui(form).Edit2, Qt::Key_Return);
        QCOMPARE(m_f->state().TryCodes[7], QByteArray("pppp"));
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("8"));
    }

    void counterZeroBecomesOne()
    {
        TForm19 &form = m_f->form();
        ui(form).Edit2->setText("0");
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("1"));
    }

    void rightButtonAddsOnTheBoardOnly_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("adds");
        // The cell under the mouse does not choose the row: the try goes to the counter's row,
        // which is 1 here.
        QTest::newRow("guess cell of another row") << "Edit40" << true;
        QTest::newRow("score cell") << "Edit60" << true;
        QTest::newRow("board background") << "Board" << true;
        QTest::newRow("code line") << "Edit1" << false;
        QTest::newRow("Toevoegen button") << "Button1" << false;
        QTest::newRow("Plakken button") << "Button3" << false;
        QTest::newRow("row label") << "Label5" << false;
        QTest::newRow("game-over panel") << "Frame231" << false;
    }
    void rightButtonAddsOnTheBoardOnly()
    {
        QFETCH(QString, target);
        QFETCH(bool, adds);
        TForm19 &form = m_f->form();
        // The panel is shown in every row, so its own row presses a visible widget.
        ui(form).Frame231->show();
        // The name is looked up among the board's direct children, so a widget of the same name
        // deeper down, for instance inside the panel, is not picked.
        QWidget *widget = target == "Board" ? ui(form).board
                                            : ui(form).board->findChild<QWidget *>(target, Qt::FindDirectChildrenOnly);
        QVERIFY(widget);
        // On the background, a point between the guess and the score columns.
        const QPoint at = target == "Board" ? QPoint(190, 100) : QPoint(3, 3);
        m_f->setCodeLine("!rgby");
        QTest::mousePress(widget, Qt::RightButton, {}, at);
        QTest::mouseRelease(widget, Qt::RightButton, {}, at);
        // The right press on the code line may open that field's own menu, which would otherwise
        // catch later mouse events.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // One comparison serves both outcomes: row 1 holds rgby exactly when the row says the
        // press adds.
        QCOMPARE(m_f->state().TryCodes[1] == "rgby", adds);
        QCOMPARE(ui(form).Edit2->text(), adds ? QStringLiteral("2") : QStringLiteral("1"));
    }

    void aRightDoubleClickAddsTwoTries()
    {
        TForm19 &form = m_f->form();
        m_f->setCodeLine("!rgby");
        m_f->setMarks([&](ModeMarks &m) { m.computer = true; }); // the code line keeps the try
        // Each of the two presses adds a try: rgby goes to rows 1 and 2, and the counter ends at
        // 3. Without the computer mark the second try would be the reset line, ----.
        m_f->doubleClick(ui(form).cell(30), Qt::RightButton);
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QCOMPARE(m_f->state().TryCodes[2], QByteArray("rgby"));
        QCOMPARE(m_f->state().TryCodes[3], QByteArray("----"));
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("3"));
    }

    void leftButtonOnTheBackgroundAddsNothing()
    {
        TForm19 &form = m_f->form();
        m_f->setCodeLine("!rgby");
        // The same point as in the right-button test, so the button is the one difference.
        QTest::mouseClick(ui(form).board, Qt::LeftButton, {}, QPoint(190, 100));
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("----"));
    }

    void contextMenuIsSuppressedOnTheBoardOnly()
    {
        TForm19 &form = m_f->form();
        // A context menu event sent directly, with the keyboard as its reason, tests the menu
        // apart from the right press, which would also add a try.
        QContextMenuEvent onCell(QContextMenuEvent::Keyboard, QPoint(3, 3), ui(form).cell(20)->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(ui(form).cell(20), &onCell);
        QVERIFY(!QApplication::activePopupWidget());
        QContextMenuEvent onLine(QContextMenuEvent::Keyboard, QPoint(3, 3), ui(form).Edit1->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(ui(form).Edit1, &onLine);
        // The code line keeps its menu, which shows that the board's suppression does not reach
        // the text fields. The menu is left open here, and cleanup closes it.
        QVERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    }

    void plakkenWithAddingClearsTheRowAndAddsFiveCharacters()
    {
        TForm19 &form = m_f->form();
        ui(form).Edit2->setText("3");
        // Row 3 gets old colours and pegs first, so that the clearing can be seen. Pegs are set
        // both on the cell and in ScorePegs, because the form has to clear both.
        for (int column = 1; column <= 4; ++column) {
            m_f->guessCell(3, column)->setContent(getColor('p'), 'p');
            ui(form).scoreCell(3, column)->setContent(pegColor('w'), 'w');
            m_f->setState([&](GameState &s) { s.ScorePegs[pegIndex(3, column)] = 'w'; });
        }
        // Eight characters, of which pasting with adding takes the first five: !oooo is sent and
        // oooo is stored, while rgb is dropped.
        QApplication::clipboard()->setText("!oooorgb");
        QTest::mouseClick(ui(form).Button3, Qt::LeftButton);

        QCOMPARE(m_f->rowLetters(3), QByteArray("oooo"));
        QCOMPARE(m_f->rowPegColors(3), QByteArray("----"));
        QCOMPARE(m_f->pegs(3), QByteArray("----"));
        QCOMPARE(m_f->state().TryCodes[3], QByteArray("oooo"));
        QCOMPARE(m_f->link.takePending(), std::optional<QByteArray>("!oooo"));
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("4"));
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!----"));
    }

    void plakkenWithoutAddingOnlyFillsTheCodeLine()
    {
        TForm19 &form = m_f->form();
        // The option starts checked, so triggering it turns adding off.
        ui(form).Pastewithadding1->trigger();
        QVERIFY(!ui(form).Pastewithadding1->isChecked());
        QApplication::clipboard()->setText("!oooorgb");
        QTest::mouseClick(ui(form).Button3, Qt::LeftButton);
        // Without adding, the text is not cut to five characters; all eight stand in the line.
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!oooorgb"));
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("----"));
        // Filling the line is not yet a try: nothing waits for the link and there is nothing new
        // to save.
        QVERIFY(!m_f->link.hasPending());
        QVERIFY(!ui(form).Save1->isEnabled());
        ui(form).Pastewithadding1->trigger();
        QVERIFY(ui(form).Pastewithadding1->isChecked());
    }

    // A pasted text is cut at its first line break: the peer gets one line.
    void aPastedTextEndsAtItsFirstLineBreak_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("LF") << "!rgby\nrgby\n!gggg";
        QTest::newRow("CR LF") << "!rgby\r\n!gggg";
        QTest::newRow("CR") << "!rgby\rgggg";
    }
    void aPastedTextEndsAtItsFirstLineBreak()
    {
        QFETCH(QString, clipboard);
        TForm19 &form = m_f->form();
        // With adding off, the cut at the line break can be seen in Edit1 itself, before Toevoegen
        // resets the line.
        ui(form).Pastewithadding1->trigger();
        QApplication::clipboard()->setText(clipboard);
        QTest::mouseClick(ui(form).Button3, Qt::LeftButton);
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!rgby"));
        // The state keeps its own copy of the line, and it must be cut as well.
        QCOMPARE(m_f->state().codeLine, QByteArray("!rgby"));
        QTest::mouseClick(ui(form).Button1, Qt::LeftButton);
        QCOMPARE(m_f->link.takePending(), std::optional<QByteArray>("!rgby"));
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rgby"));
    }

    void clearTryEmptiesTheCounterRow()
    {
        TForm19 &form = m_f->form();
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen(); // row 1; the counter now names row 2
        // Clearing works on the row the counter names, so the counter is set back from 2 to 1 to
        // reach the try just added.
        ui(form).Edit2->setText("1");
        m_f->setState([&](GameState &s) { s.ScorePegs[pegIndex(1, 2)] = 'r'; });
        // Adding the try enabled Save1. Switching it off here makes sure that the check below sees
        // the clearing enable it.
        ui(form).Save1->setEnabled(false);
        ui(form).ClearTry1->trigger();
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("----"));
        QCOMPARE(m_f->rowLetters(1), QByteArray("----"));
        QCOMPARE(m_f->pegs(1), QByteArray("----"));
        // Clearing leaves the code line empty, unlike adding, which leaves !----.
        QCOMPARE(ui(form).Edit1->text(), QString());
        QVERIFY(ui(form).Save1->isEnabled());
        // The counter stays on the cleared row, ready for a new try there.
        QCOMPARE(m_f->state().CurrentTry, 1);
    }

    void aCounterThatIsNoNumberStopsWithAMessage()
    {
        TForm19 &form = m_f->form();
        // Setting the text from code passes by the key filter that drops letters, which is how an
        // x gets into the counter.
        ui(form).Edit2->setText("x");
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        QCOMPARE(m_f->dialogs.messages, QStringList{"'x' is not a valid integer value"});
        // The line was made pending before the counter was read.
        QCOMPARE(m_f->link.takePending(), std::optional<QByteArray>("!rgby"));
        // The failed conversion stops the rest of the work: no row gets the try, and Save1 stays
        // disabled although the line is already pending.
        for (int row = 1; row <= 12; ++row)
            QCOMPARE(m_f->state().TryCodes[row], QByteArray("----"));
        QVERIFY(!ui(form).Save1->isEnabled());
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestEntering)
#include "tst_entering.moc"
