/*
 * Drives the real main window through a FormFixture and checks what a user or a screen reader
 * meets: the starting state, the places and texts of controls, the menus, the painting, the
 * letters in the cells and the Tab order. Tests act by triggering menu actions, sending keys or
 * writing a GameState through setState(), then compare the widgets with that state. The fixture is
 * made anew for each test function and data row, so no board carries over. Tests that need a
 * window built under other conditions drop the fixture and make another themselves. Settings of
 * the whole process, such as the descriptor limit and the application font, are put back before
 * the checks that could end the test.
 */
#include "app/application.h"
#include "formfixture.h"
#include "timeout.h"
#include "limits/descriptors.h"
#include "window/boardsize.h"
#include "window/cells.h"
#include "window/tframe23.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <sys/resource.h>
#include <unistd.h>

// Qt Test runs the private slots as tests, except init() and cleanup(), which it calls around
// them, and the slots ending in _data, which fill the table for the test of the same name. A new
// test with a table needs both slots, with column names that match its QFETCH lines.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    // Called before each data row too, not just once per function, so a row may change the window
    // without harm to the next one.
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup() { m_f.reset(); }

    // Rows and columns count from 1 here, as do the cell tags, while ScorePegs counts from 0. Both
    // ranges cover 12 rows of 4, so 48 entries: tags 1 to 48, pegs 0 to 47.
    void startsWithAnEmptyBoard()
    {
        TForm19 &form = m_f->form();
        QCOMPARE(form.windowTitle(), QStringLiteral("Kodarix"));
        QCOMPARE(ui(form).board->size(), QSize(kBoardWidth, kBoardHeight));
        QVERIFY(!form.sizePolicy().hasHeightForWidth());
        QCOMPARE(form.minimumSize(), form.maximumSize()); // not resizable
        for (int row = 1; row <= 12; ++row) {
            QCOMPARE(m_f->rowLetters(row), QByteArray("----"));
            QCOMPARE(m_f->rowPegColors(row), QByteArray("----"));
            QCOMPARE(m_f->state().TryCodes[row], QByteArray("----"));
            QCOMPARE(m_f->rowLabel(row)->text(), QString::number(row));
            for (int column = 1; column <= 4; ++column) {
                QVERIFY(m_f->guessCell(row, column)->text().isEmpty());
                QVERIFY(ui(form).scoreCell(row, column)->text().isEmpty());
            }
        }
        // The length is given because the pegs are a plain run of characters: QByteArray then
        // takes exactly 48 of them and looks for no terminating zero.
        QCOMPARE(QByteArray(m_f->state().ScorePegs.data(), 48), QByteArray(48, '-'));
        QCOMPARE(m_f->state().CurrentTry, 1);
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("1"));
        // isHidden() asks whether the widget itself was hidden. A test for not being visible would
        // prove less, as it also holds for a child whose parent is not on the screen.
        QVERIFY(ui(form).Edit2->isHidden());
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!----"));
        // Entry 0 belongs to no cell, since tags start at 1. It holds 0 where the entries of the
        // cells hold 1.
        QCOMPARE(m_f->state().CellColors[0], 0);
        for (int tag = 1; tag <= 48; ++tag)
            QCOMPARE(m_f->state().CellColors[tag], 1);
        QVERIFY(m_f->state().HiddenCode.isEmpty());
        QVERIFY(!m_f->link.hasPending());
        QVERIFY(ui(form).Frame231->isHidden());
        QCOMPARE(m_f->highlightedRows(), QList<int>{1});
        QVERIFY(m_f->link.isListening());
    }

    // The wooden board is a large fill, which Qt shares among its painting threads: with
    // no descriptor free (a game's end at the worst moment) it is still painted, by the
    // threads the program's start made, and the program goes on.
    void theBoardIsPaintedWithNoDescriptorFree()
    {
        // The threads the window's first paint made end at once when idle, as after half
        // a minute: none is left to paint.
        QThreadPool::globalInstance()->setExpiryTimeout(0);
        // An empty task gives the pool one more run under the new expiry time, so that a thread
        // which was already waiting does not go on under the old one.
        QThreadPool::globalInstance()->start([] {});
        QVERIFY(QThreadPool::globalInstance()->waitForDone(kTimeout));
        QTest::qWait(100); // time for the idle threads to end: not waited on for a proof

        // The order matters: the old threads are gone by now and the descriptor limit is still the
        // normal one. The painting threads are therefore made by this call, while descriptors can
        // still be had, and not by the paint below.
        keepPaintingThreads();
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
        // The limit at the lowest number no descriptor takes: every number below is taken.
        const int lowestFree = ::dup(0);
        // dup() gives the lowest free number, and fails with -1 when descriptor 0 is not open.
        // Closing the copy at once makes that number free again, so it is the first one not in
        // use.
        QVERIFY(lowestFree >= 0);
        ::close(lowestFree);
        rlimit none = saved;
        // The limit is one more than the highest number allowed. With 0 to 11 open, dup() gave 12,
        // and a limit of 12 allows 0 to 11, all taken. Only the soft limit changes; the hard limit
        // stays, so the process may raise the soft one again without privileges.
        none.rlim_cur = rlim_t(lowestFree);
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &none), 0);
        // Kept in a variable and checked only after the limit is back. A failing QVERIFY returns
        // from the function at once and would leave the rest of the run without descriptors.
        const bool noneFree = freeDescriptors() == 0;
        // This is the paint under test. The picture is of the whole form, menu bar included, while
        // cell geometry counts from the board, which is why the menu bar's height is added to y
        // below.
        const QImage board = m_f->form().grab().toImage();
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &saved), 0);
        QVERIFY(noneFree);
        // The wood between the places, as the window shows it.
        const QColor wood = board.pixelColor(ui(m_f->form()).cell(guessCellNumber(6, 2))->geometry().left() - 3,
                                             ui(m_f->form()).cell(guessCellNumber(6, 2))->geometry().center().y()
                                                 + m_f->form().menuBar()->height());
        // Wood is clearly more red than blue. Black, white and grey have equal red and blue, so a
        // fill that was left out and shows one of these fails, whatever its brightness.
        QVERIFY2(wood.red() > wood.blue() + 40, qPrintable(wood.name()));
    }

    // Geometry is relative to the board, not to the window. The rows take single cells from the
    // corners and the middle of the grid, with the controls above it and the panel.
    void controlsStandAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Edit1") << "Edit1" << QRect(8, 4, 118, 25);
        QTest::newRow("Edit2") << "Edit2" << QRect(133, 5, 34, 25);
        QTest::newRow("Button1") << "Button1" << QRect(175, 4, 78, 25);
        QTest::newRow("Button3") << "Button3" << QRect(287, 4, 66, 25);
        QTest::newRow("Frame231") << "Frame231" << QRect(74, 341, 218, 163);
        // Names follow from the place: a guess cell is Edit followed by 3 + 4 * (row - 1) +
        // (column - 1), and a score cell starts from 51 instead of 3. Row 5 column 3 gives 3 + 16
        // + 2 = 21, and row 9 score 1 gives 51 + 32 + 0 = 83.
        QTest::newRow("row 1 column 1") << "Edit3" << QRect(24, 35, 34, 25);
        QTest::newRow("row 1 score 4") << "Edit54" << QRect(327, 35, 34, 25);
        QTest::newRow("row 5 column 3") << "Edit21" << QRect(107, 177, 34, 25);
        QTest::newRow("row 9 score 1") << "Edit83" << QRect(201, 318, 34, 25);
        QTest::newRow("row 12 column 4") << "Edit50" << QRect(149, 424, 34, 25);
        QTest::newRow("row 12 score 4") << "Edit98" << QRect(327, 424, 34, 25);
    }
    void controlsStandAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        // Object names are not unique in the window: the panel has labels called Label1 to Label3,
        // just as the first rows do. Looking only among the board's direct children keeps widgets
        // inside the panel out of the search.
        auto *widget = ui(m_f->form()).board->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
    }

    void rowLabelsStandAtTheirPlaces()
    {
        // The steps between rows are uneven, 40 from row 1 to row 2 but 31 from row 9 to row 10,
        // so the tops are listed and not computed.
        const int tops[12] = {35, 75, 110, 145, 180, 216, 251, 286, 322, 353, 389, 424};
        for (int row = 1; row <= 12; ++row) {
            const QLabel *label = m_f->rowLabel(row);
            QCOMPARE(label->objectName(), QStringLiteral("Label%1").arg(row));
            // Three left edges: 5 for row 1, 8 for the other single digits, and 0 for rows 10 to
            // 12, whose two digits need more room.
            QCOMPARE(label->pos(), QPoint(row == 1 ? 5 : row <= 9 ? 8 : 0, tops[row - 1]));
        }
    }

    // The code line, "Toevoegen" and "Plakken" stand in one strip above the board, of one
    // height and in one font, and none of them reaches into the first row.
    void theControlsShareOneStripAboveTheFirstRow()
    {
        const FormControls c = ui(m_f->form());
        const QList<QWidget *> controls{c.Edit1, c.Button1, c.Button3};
        for (QWidget *control : controls) {
            QCOMPARE(control->y(), c.Edit1->y());
            QCOMPARE(control->height(), c.Edit1->height());
            QCOMPARE(control->font(), c.Edit1->font());
        }
        // Grows into the rectangle around the row's label, its four guess cells and its four score
        // cells, so one intersection test per control covers them all.
        QRect firstRow = m_f->rowLabel(1)->geometry();
        for (int column = 1; column <= kColumns; ++column)
            firstRow |= m_f->guessCell(1, column)->geometry() | c.scoreCell(1, column)->geometry();
        // Edit2 joins only this check, not the ones on height and font above. By the table of
        // places the strip ends at 5 + 25 = 30 at the lowest, and row 1 begins at 35.
        for (QWidget *control : controls + QList<QWidget *>{c.Edit2})
            QVERIFY2(!control->geometry().intersects(firstRow), qPrintable(control->objectName()));
    }

    // With every place filled and every label highlighted, the game-over panel up and the
    // colour letters on, nothing is drawn within two pixels of the window's edges:
    // the board's own background is all there is. Every place stands on the wood.
    void theBoardKeepsClearOfTheWindowsEdges()
    {
        TForm19 &form = m_f->form();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ui(form).Kleurletters1->trigger();
        m_f->setState([](GameState &s) {
            // The remainder plus one runs through all the colour numbers and stays within 1 to
            // kColorCount. With eight colours, tag 1 gives 2, tag 7 gives 8 and tag 8 gives 1.
            for (int tag = 1; tag <= kRows * kColumns; ++tag)
                s.shownLetters[tag] = colorLetter(tag % kColorCount + 1);
            // Red and white take turns, so both kinds of peg are drawn at the edges and beside the
            // wood that is sampled later.
            for (int index = 0; index < kRows * kColumns; ++index)
                s.ScorePegs[size_t(index)] = index % 2 ? 'w' : 'r';
            s.highlightedRows.fill(true);
            s.panelCode = Code("gbbs");
        });
        QWidget *board = ui(form).board;
        const QImage image = board->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const QColor background = board->palette().color(QPalette::Window);
        // Two pixels at least, at the screen's scale.
        const int band = int(2 * ratio);
        // The loop runs over image pixels, which are finer than board coordinates on a scaled
        // screen: at a ratio of 2 the band is 4 pixels wide. The failure text divides by the ratio
        // again and so names a place on the board.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool inBand = x < band || y < band || x >= image.width() - band || y >= image.height() - band;
                if (inBand && image.pixelColor(x, y) != background)
                    QFAIL(qPrintable(QStringLiteral("drawn at %1,%2 of the board").arg(x / ratio).arg(y / ratio)));
            }
        // Adds up the differences in red, green and blue and allows less than 40 in total, so the
        // wood may vary in shade around boardColor(). Ten off in each channel makes 30 and passes;
        // fifteen makes 45 and fails.
        const auto nearWood = [](const QColor &color) {
            const QColor wood = boardColor();
            return std::abs(color.red() - wood.red()) + std::abs(color.green() - wood.green())
                       + std::abs(color.blue() - wood.blue())
                   < 40;
        };
        // One loop serves both kinds because the score cells are numbered straight after the guess
        // cells.
        for (int number = guessCellNumber(1, 1); number <= scoreCellNumber(kRows, kColumns); ++number) {
            const Cell *cell = ui(form).cell(number);
            // The raised panel covers these cells, so a sample there would give the panel's colour
            // and not the wood's.
            if (cell->geometry().intersects(ui(form).Frame231->geometry()))
                continue;
            // Beside its peg, on the side away from the row labels.
            const QPointF beside = QRectF(cell->geometry()).center() + QPointF(0.35 * cell->width(), 0);
            // A cell 34 wide is sampled 0.35 * 34 = 11.9 to the right of its centre, about 5 short
            // of its edge. The ratio turns the board's coordinates into image pixels.
            const QColor color = image.pixelColor((beside * ratio).toPoint());
            QVERIFY2(nearWood(color), qPrintable(QStringLiteral("%1: %2").arg(cell->objectName(), color.name())));
        }
    }

    // The board's line edits are made in its font; the rest of the program, its boxes
    // among them, keeps the application's own.
    void theBoardLeavesTheApplicationsFontAsItWas()
    {
        // The window from init() was built under the old font, so it has to go before the font
        // changes. Resetting first also keeps two windows from existing together, as assigning a
        // new fixture would build it before the old one is destroyed.
        m_f.reset();
        const QFont before = QGuiApplication::font();
        QFont own(QStringLiteral("DejaVu Serif"));
        own.setPixelSize(13);
        QGuiApplication::setFont(own);
        m_f = std::make_unique<FormFixture>();
        const QFont after = QGuiApplication::font();
        // Put back before the first comparison, because a failing one returns at once and would
        // leave the changed font to the tests that follow.
        QGuiApplication::setFont(before);

        QCOMPARE(after, own);
        const TForm19 &form = m_f->form();
        // families() gives the names that were asked for, not the font the system found for them,
        // so this holds on a machine without that font too.
        for (const QLineEdit *edit : std::initializer_list<const QLineEdit *>{ui(form).Edit1, ui(form).Edit2})
            QCOMPARE(edit->font().families().value(0), QStringLiteral("Tahoma"));
        QCOMPARE(ui(form).Edit2->font().pixelSize(), 14);
    }

    void buttonsAndPanelCarryTheirTexts()
    {
        TForm19 &form = m_f->form();
        QCOMPARE(ui(form).Button1->text(), QStringLiteral("Toevoegen"));
        QCOMPARE(ui(form).Button3->text(), QStringLiteral("Plakken"));
        // The search starts at the panel because the board has row labels with the same names.
        auto text = [&](const char *name) {
            return ui(form).Frame231->findChild<QLabel *>(QLatin1String(name))->text();
        };
        QCOMPARE(text("Label1"), QStringLiteral("Spel is afgelopen"));
        QCOMPARE(text("Label2"), QStringLiteral("  Je verliest!"));
        QCOMPARE(text("Label3"), QStringLiteral("  Verborgen code is:"));
        QCOMPARE(ui(form).Frame231->okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(ui(form).Frame231->codeCell(4)->geometry(), QRect(149, 106, 34, 23));
    }

    // The table describes a window just opened, before any role is chosen or any try made.
    // Captions include the ampersand that marks the access key, so moving that key to another
    // letter fails as well.
    void menuBarHoldsEveryItem_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        QTest::newRow("Luisteren") << "bestand" << "FileListenItem" << "&Luisteren" << true << true << true;
        QTest::newRow("Verbinden") << "bestand" << "FileConnectItem" << "&Verbinden..." << true << true << false;
        QTest::newRow("Spelers in het netwerk")
            << "bestand" << "FileNetworkItem" << "Spelers in het &netwerk..." << true << true << false;
        QTest::newRow("Verbreken") << "bestand" << "Disconnect1" << "Ve&rbinding Verbreken" << true << true << false;
        QTest::newRow("chat") << "bestand" << "Openchatexe1" << "&Open chatten" << true << true << false;
        QTest::newRow("assistent") << "bestand" << "OpenKodarixAssistant1" << "Open &Kodarix Assistent" << true << true << false;
        // A hidden item cannot be chosen: Qt reports it disabled.
        QTest::newRow("Clear Try") << "bestand" << "ClearTry1" << "Clear &Try" << false << false << false;
        QTest::newRow("Alles Wissen") << "bestand" << "Clear1" << "&Alles Wissen" << true << true << false;
        QTest::newRow("Laden") << "bestand" << "Load1" << "La&den" << true << true << false;
        // Disabled because the board is still empty; the test of Clear1 below finds it enabled
        // after one try and disabled again once the board is cleared.
        QTest::newRow("Opslaan") << "bestand" << "Save1" << "Op&slaan" << true << false << false;
        QTest::newRow("Compare") << "bestand" << "Compare1" << "&Compare" << false << false << false;
        QTest::newRow("Auto") << "bestand" << "Auto1" << "Auto" << false << false << true;
        QTest::newRow("Afsluiten") << "bestand" << "Exit1" << "A&fsluiten" << true << true << false;
        QTest::newRow("Bereikbaar via internet")
            << "bestand" << "Bereikbaar1" << "&Bereikbaar via internet" << true << true << false;
        QTest::newRow("Mijn adres") << "bestand" << "MijnAdres1" << "&Mijn adres..." << true << true << false;
        QTest::newRow("Codemaker") << "Setting1" << "CodeMaker1" << "Code&maker/ Zend Nieuw Spel" << true << true << false;
        QTest::newRow("Codebreker") << "Setting1" << "CodeBreaker1" << "Code&breker" << true << true << false;
        QTest::newRow("Plakken met toevoegen") << "Setting1" << "Pastewithadding1" << "&Plakken met toevoegen" << true << true << true;
        // Enabled while this copy breaks a code, which it does not at the start.
        QTest::newRow("Nieuw spel tegen de computer") << "Setting1" << "NewComputerGame1" << "&Nieuw spel tegen de computer"
                                                      << true << true << false;
        QTest::newRow("Tip") << "Setting1" << "Tip1" << "&Tip" << true << false << false;
        QTest::newRow("Geluid") << "Setting1" << "Geluid1" << "&Geluid" << true << true << true;
        QTest::newRow("Statistieken") << "Setting1" << "Statistieken1" << "&Statistieken..." << true << true << false;
        QTest::newRow("Computer") << "Opponent1" << "Computer1" << "&Computer" << true << true << false;
        QTest::newRow("Niveau, standaard")
            << "Niveau1" << "Niveau8h" << "&Standaard: 8 kleuren met herhaling" << true << true << true;
        QTest::newRow("Niveau, bordspel")
            << "Niveau1" << "Niveau6h" << "&Bordspel: 6 kleuren met herhaling" << true << true << false;
        QTest::newRow("Niveau, 6 zonder herhaling")
            << "Niveau1" << "Niveau6z" << "&6 kleuren zonder herhaling" << true << true << false;
        QTest::newRow("Niveau, 8 zonder herhaling")
            << "Niveau1" << "Niveau8z" << "&8 kleuren zonder herhaling" << true << true << false;
        QTest::newRow("Spel nummer") << "Alleen1" << "SpelNummer1" << "Spel &nummer..." << true << true << false;
        QTest::newRow("Code van de dag") << "Alleen1" << "CodeVanDeDag1" << "Code van de &dag" << true << true << false;
        // Enabled while a game against the computer is under way.
        QTest::newRow("Opgeven") << "Alleen1" << "Opgeven1" << "&Opgeven" << true << false << false;
        QTest::newRow("Leesmij") << "Help1" << "Help2" << "&Laat Leesmij bestand zien" << true << true << false;
        QTest::newRow("Over") << "Help1" << "About1" << "&Over" << true << true << false;
    }
    void menuBarHoldsEveryItem()
    {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        // findChild() searches at every depth, so a submenu is found as well as a menu that stands
        // on the bar itself.
        auto *owner = m_f->form().menuBar()->findChild<QMenu *>(menu);
        QVERIFY(owner);
        QAction *item = nullptr;
        // Only the menu's own actions are looked through, so an item that has moved to another
        // menu is not found and fails the check below.
        for (QAction *a : owner->actions())
            if (a->objectName() == name)
                item = a;
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->isVisible(), visible);
        QCOMPARE(item->isEnabled(), enabled);
        QCOMPARE(item->isChecked(), checked);
        // Three items have a shortcut. For the others the expected text is empty, so a shortcut
        // added by accident fails too.
        const QString shortcut = name == QLatin1String("Tip1")               ? QStringLiteral("Ctrl+H")
                                 : name == QLatin1String("NewComputerGame1") ? QStringLiteral("Ctrl+N")
                                 : name == QLatin1String("Exit1")            ? QStringLiteral("Ctrl+Q")
                                                                             : QString();
        QCOMPARE(item->shortcut().toString(), shortcut);
    }

    void menusInOrderWithSeparators()
    {
        QStringList titles;
        for (QAction *a : m_f->form().menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"&Bestand", "&Spelen", "&Tegenspeler", "&Alleen", "&Help"}));
        QStringList names;
        for (QAction *a : m_f->form().menuBar()->findChild<QMenu *>("bestand")->actions())
            names << a->objectName();
        // actions() lists hidden items as well, so ClearTry1 and Compare1 keep their places in the
        // order although no user sees them.
        QCOMPARE(names, (QStringList{"FileListenItem", "FileConnectItem", "FileNetworkItem", "Disconnect1", "Openchatexe1",
                                     "OpenKodarixAssistant1", "ClearTry1", "Clear1", "Load1", "Save1", "N1",
                                     "Compare1", "Auto1", "Bereikbaar1", "MijnAdres1", "N2", "Exit1"}));
        names.clear();
        for (QAction *a : m_f->form().menuBar()->findChild<QMenu *>("Setting1")->actions())
            names << a->objectName();
        QCOMPARE(names, (QStringList{"CodeMaker1", "CodeBreaker1", "Match1", "EndMatch1", "Pastewithadding1", "N3",
                                     "Kleurletters1", "Geluid1", "NewComputerGame1", "Tip1", "Statistieken1"}));
        names.clear();
        for (QAction *a : m_f->form().menuBar()->findChild<QMenu *>("Alleen1")->actions())
            names << a->objectName();
        QCOMPARE(names, (QStringList{"SpelNummer1", "CodeVanDeDag1", "Opgeven1"}));
    }

    // Each control says what it does and how, in Dutch.
    void tooltipsExplainTheWindow()
    {
        TForm19 &form = m_f->form();
        QCOMPARE(ui(form).Edit1->toolTip(),
                 QStringLiteral("De coderegel: typ ! en vier kleurletters, bijvoorbeeld !rgby, en druk op Enter om de "
                                "poging toe te voegen.\nKleurletters: g groen, r rood, b blauw, y geel, o oranje, "
                                "p paars, w wit, s zilver."));
        QCOMPARE(ui(form).Edit2->toolTip(), QStringLiteral("De teller: het nummer van de rij waar de volgende poging komt."));
        QVERIFY(ui(form).Button1->toolTip().startsWith(QStringLiteral("Voegt de code uit de coderegel toe")));
        QVERIFY(ui(form).Button3->toolTip().startsWith(QStringLiteral("Plakt een code van het klembord")));
        // The corners of the grid stand for the rest: rows 1 and 12 with columns 1 and 4.
        for (int row : {1, 12})
            for (int column : {1, 4}) {
                QVERIFY(m_f->guessCell(row, column)->toolTip().contains(QStringLiteral("rechterknop")));
                QVERIFY(ui(form).scoreCell(row, column)->toolTip().contains(QStringLiteral("Een rode pin: goede kleur op "
                                                                                        "de goede plaats.")));
            }
    }

    void closingAModalBoxDoesNotClearTheBoard()
    {
        // A try is added first, so there is something on the board, in the state and in the row
        // counter that a wrongful clearing would take away.
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        QCOMPARE(m_f->rowLetters(1), QByteArray("rgby"));

        QVERIFY(m_f->passFocusThroughAModalBox());

        QCOMPARE(m_f->rowLetters(1), QByteArray("rgby"));
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rgby"));
        QCOMPARE(m_f->state().CurrentTry, 2);
    }

    void allesWissenClearsTheGameButKeepsRolesAndLink()
    {
        TForm19 &form = m_f->form();
        m_f->writeCodeFile({1, 3, 3, 8});
        ui(form).Computer1->trigger(); // play against the computer: all three marks
        // Differs from the gbbs in the code file only in its last letter, so the try is scored but
        // does not win, and the game is still going on when it is cleared.
        m_f->setCodeLine("!gbbo");
        m_f->clickToevoegen();
        // rgby is neither the code in the file nor the try, so finding it after the command shows
        // that this very value was kept, and not set again from elsewhere.
        m_f->setState([&](GameState &s) { s.HiddenCode = "rgby"; });
        m_f->setState([&](GameState &s) { s.panelCode = "rgby"; });
        m_f->link.setPending("!gbbs");
        QVERIFY(ui(form).Save1->isEnabled());
        QCOMPARE(m_f->state().CellColors[0], 0);
        // Gives a cell outside the first row a value other than its starting 1, to show that
        // clearing resets more than the rows already played.
        m_f->setState([&](GameState &s) { s.CellColors[5] = 4; });

        ui(form).Clear1->trigger();

        QCOMPARE(m_f->rowLetters(1), QByteArray("----"));
        QCOMPARE(m_f->rowPegColors(1), QByteArray("----"));
        QCOMPARE(m_f->pegs(1), QByteArray("----"));
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("----"));
        QCOMPARE(m_f->state().CurrentTry, 1);
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("1"));
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!----"));
        QVERIFY(!ui(form).Save1->isEnabled());
        QCOMPARE(m_f->state().CellColors[5], 1);
        QCOMPARE(m_f->highlightedRows(), QList<int>{1});
        // What the command leaves alone.
        QVERIFY(ui(form).Computer1->isChecked() && ui(form).CodeMaker1->isChecked() && ui(form).CodeBreaker1->isChecked());
        QCOMPARE(m_f->state().HiddenCode, QByteArray("rgby"));
        QVERIFY(ui(form).Frame231->isVisible());
        QCOMPARE(m_f->link.takePending(), std::optional<QByteArray>("!gbbs"));
        QVERIFY(m_f->link.isListening());
    }

    // "Kleurletters": every coloured cell shows its letter, in black or white, and the
    // choice is remembered for the next start.
    void colourLettersShowWhatEachCellHolds()
    {
        TForm19 &form = m_f->form();
        QVERIFY(!ui(form).Kleurletters1->isChecked());
        // Written while the letters are still off: the check that the first cell has no text comes
        // before the trigger, so the letters seen afterwards are due to the menu item alone.
        m_f->setState([](GameState &s) {
            s.shownLetters[1] = 'y';
            s.shownLetters[2] = 's';
            s.ScorePegs[pegIndex(1, 1)] = 'r';
            s.ScorePegs[pegIndex(1, 2)] = 'w';
            s.panelCode = Code("gbbs");
        });
        QVERIFY(m_f->guessCell(1, 1)->text().isEmpty());

        ui(form).Kleurletters1->trigger();

        QVERIFY(ui(form).Kleurletters1->isChecked());
        QCOMPARE(m_f->guessCell(1, 1)->text(), QStringLiteral("y"));
        QCOMPARE(m_f->guessCell(1, 2)->text(), QStringLiteral("s"));
        QVERIFY(m_f->guessCell(1, 3)->text().isEmpty()); // an empty cell shows nothing
        QCOMPARE(ui(form).scoreCell(1, 1)->text(), QStringLiteral("r"));
        QCOMPARE(ui(form).scoreCell(1, 2)->text(), QStringLiteral("w"));
        QVERIFY(ui(form).scoreCell(1, 3)->text().isEmpty());
        QCOMPARE(ui(form).Frame231->codeCell(4)->text(), QStringLiteral("s"));
        // Black on yellow, white on blue: the letter's pixels are the contrasting colour.
        auto letterPixels = [](Cell *cell, QColor ink) {
            // Only pixels of exactly the ink colour are counted. Smoothing blends the edges of a
            // letter with its background, so the tests ask for more than ten such pixels and not
            // for a full shape.
            const QImage image = cell->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += QColor(image.pixel(x, y)) == ink;
            return count;
        };
        QVERIFY(letterPixels(m_f->guessCell(1, 1), Qt::black) > 10);
        QVERIFY(letterPixels(ui(form).Frame231->codeCell(2), Qt::white) > 10);

        // The next window starts as this one was left.
        m_f.reset();
        m_f = std::make_unique<FormFixture>(false);
        QVERIFY(ui(m_f->form()).Kleurletters1->isChecked());
        ui(m_f->form()).Kleurletters1->trigger();
        // The second round turns the letters off and shows that this is remembered too. The reset
        // comes first so that the old window is gone before the next one starts.
        m_f.reset();
        m_f = std::make_unique<FormFixture>(false);
        QVERIFY(!ui(m_f->form()).Kleurletters1->isChecked());
    }

    // A screen reader reads each cell as what it holds, whether letters show or not.
    void everyCellSaysWhatItHolds()
    {
        TForm19 &form = m_f->form();
        QCOMPARE(m_f->guessCell(3, 2)->accessibleName(), QStringLiteral("rij 3, plaats 2: leeg"));
        QCOMPARE(ui(form).scoreCell(3, 1)->accessibleName(), QStringLiteral("rij 3, pin 1: leeg"));
        m_f->setState([](GameState &s) {
            // Tags run row by row from 1: two full rows of 4 come before row 3, and its second
            // place makes 4 * 2 + 2 = 10.
            s.shownLetters[4 * 2 + 2] = 'y';
            s.ScorePegs[pegIndex(3, 1)] = 'r';
            s.panelCode = Code("gbop");
        });
        QCOMPARE(m_f->guessCell(3, 2)->accessibleName(), QStringLiteral("rij 3, plaats 2: geel"));
        QCOMPARE(ui(form).scoreCell(3, 1)->accessibleName(), QStringLiteral("rij 3, pin 1: rood"));
        QCOMPARE(ui(form).Frame231->codeCell(4)->accessibleName(), QStringLiteral("verborgen code, plaats 4: paars"));
        // Fixes the order of the colours, which the letters depend on. Colour numbers start at 1
        // and this list at 0, hence the index minus one.
        const QStringList names{"groen", "rood", "blauw", "geel", "oranje", "paars", "wit", "zilver"};
        for (int index = 1; index <= kColorCount; ++index)
            QCOMPARE(colorName(colorLetter(index)), names[index - 1]);
    }

    // Tab moves between the code line, "Toevoegen" and "Plakken"; the cells take the
    // focus by the mouse only.
    void tabSkipsTheCells()
    {
        TForm19 &form = m_f->form();
        ui(form).Edit1->setFocus();
        QList<QWidget *> visited;
        // Three presses go round the whole circle and the fourth shows that it starts again. The
        // key goes to whichever widget has the focus at that moment, so each step goes on from the
        // last.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited, (QList<QWidget *>{ui(form).Button1, ui(form).Button3, ui(form).Edit1, ui(form).Button1}));
        for (int number = guessCellNumber(1, 1); number <= scoreCellNumber(kRows, kColumns); ++number)
            QCOMPARE(ui(form).cell(number)->focusPolicy(), Qt::ClickFocus);
    }

private:
    // Owns the window under test, so resetting it destroys the window. Pointers and references
    // taken from it, such as form or a cell, must not be used after a reset.
    std::unique_ptr<FormFixture> m_f;
};

// Makes the application object that widgets need before any can be created, then runs the tests
// and returns their result.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
