// Every text the windows show fits its widget whole, with the fonts this machine has.
// CTest runs it at scale factor 1 and at scale factor 2.
#include "assistant/assistantwindow.h"
#include "desktop/codechooser.h"
#include "examplegame.h"
#include "formfixture.h"
#include "interface.h"
#include "app/application.h"
#include "help/aboutbox.h"
#include "savedgames/savedgamefiles.h"
#include "timeout.h"
#include "window/addressdialog.h"
#include "window/playersdialog.h"
#include "window/statisticsdialog.h"
#include "window/tframe23.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// Falls back to the class name for a widget without an object name. Both values go into one arg()
// call, so a "%1" inside the first is not taken for a placeholder. Empty text leaves a pair of
// empty quotes behind the name.
QString describe(const QWidget *widget, const QString &text)
{
    return QStringLiteral("%1 \"%2\"").arg(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                                           : widget->objectName(),
                                          text);
}

// The rectangle the text takes inside the widget, and the room the widget gives it.
struct TextRoom
{
    // In the widget's own coordinates, as is the room; checkTexts moves it into the parent's
    // before it compares siblings.
    QRect needed;
    QRect room;
};

// Measures labels, buttons and group boxes. Any other widget, and a label or button without text,
// gives nullopt, and checkTexts then skips the text checks for it.
std::optional<TextRoom> textRoom(const QWidget *widget)
{
    const QFontMetrics metrics = widget->fontMetrics();
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty())
            return std::nullopt;
        // The frame and the contents margins are already taken off, so text that would run under
        // them counts as not fitting.
        const QRect room = label->contentsRect();
        // A label with a buddy draws its access key underlined, without the "&".
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0)
                          | (label->buddy() ? Qt::TextShowMnemonic : 0);
        // boundingRect does not clip to the rectangle it gets: text too large for the room gives a
        // larger rectangle, which is how checkTexts notices. Wrapped text breaks at the room's
        // width and so grows downwards.
        return TextRoom{metrics.boundingRect(room, flags, label->text()), room};
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (button->text().isEmpty())
            return std::nullopt;
        // The style decides how much of a button is left for its text, and needs a filled option
        // to tell. For a check box that is the part beside the indicator; any other button is
        // measured as a push button.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool check = qobject_cast<const QCheckBox *>(button) != nullptr;
        const QRect room = button->style()->subElementRect(check ? QStyle::SE_CheckBoxContents
                                                                 : QStyle::SE_PushButtonContents,
                                                           &option, button);
        // The text is centred, so one that is too wide sticks out of the room on both sides. With
        // TextShowMnemonic the "&" of the access key takes no width.
        return TextRoom{metrics.boundingRect(room, Qt::AlignCenter | Qt::TextShowMnemonic, button->text()), room};
    }
    if (const auto *box = qobject_cast<const QGroupBox *>(widget)) {
        // Eight pixels on either side are kept from the title: a box 200 wide leaves it 184, from
        // x = 8 up to and including 191.
        const QRect room = box->rect().adjusted(8, 0, -8, 0);
        return TextRoom{metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, box->title()),
                        room};
    }
    return std::nullopt;
}

// Where a label's text is drawn: the rectangle, in the label's own coordinates, of the
// pixels that differ from its background (its most common colour).
QRect inkOf(QWidget *label)
{
    // The grab has the device's pixels, at scale factor 2 twice as many each way as the label's
    // own size. RGB32 makes equal colours equal values, which the counting below relies on.
    const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // max_element compares the hash's values, the counts, and key() then gives the colour that
    // goes with the highest. The image must have at least one pixel, as an empty hash has no such
    // entry.
    const QRgb background = std::max_element(counts.cbegin(), counts.cend()).key();
    // The three channel differences are added up, so faint smoothing at a letter's edge is not
    // ink: 30 off in each channel makes 90 and is ignored, 40 makes 120 and counts.
    const auto differs = [background](QRgb pixel) {
        return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background))
                   + std::abs(qBlue(pixel) - qBlue(background))
               > 96;
    };
    // Starts as a null rectangle, which the first differing pixel replaces and later ones stretch.
    // Without any such pixel it stays empty, and checkDrawnText tests for that.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (differs(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
    // Back from device pixels to the label's coordinates, rounded outwards so that no ink is lost.
    // At ratio 2, ink from x = 5 and 7 wide becomes 2.5 and 3.5, and then x = 2 and 4 wide.
    const qreal ratio = image.devicePixelRatio();
    return QRectF(ink.x() / ratio, ink.y() / ratio, ink.width() / ratio, ink.height() / ratio).toAlignedRect();
}

// A label's text is drawn where its font says, at the font's size: not letter-spaced,
// shrunk or cut off.
void checkDrawnText(QLabel *label, const QRect &needed)
{
    // A picture or marked-up text is not one plain line or block in the label's font, so the
    // measures below do not apply. mightBeRichText also catches markup in a label whose format is
    // left to Qt.
    if (!label->pixmap().isNull() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
        return;
    // A label with nothing but spaces, for one, leaves no ink to measure.
    const QRect ink = inkOf(label);
    if (ink.isEmpty())
        return;
    const QFontMetrics metrics = label->fontMetrics();
    // Two pixels of slack on every side, for glyphs that reach slightly past their measured
    // rectangle and for the outward rounding in inkOf.
    QVERIFY2(needed.adjusted(-2, -2, 2, 2).contains(ink),
             qPrintable(describe(label, QStringLiteral("is drawn at %1,%2 %3x%4, outside %5,%6 %7x%8")
                                            .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                            .arg(needed.x()).arg(needed.y()).arg(needed.width()).arg(needed.height()))));
    // Three quarters in whole numbers: capitals of 9 px ask for 27 / 4 = 6 px of ink.
    QVERIFY2(ink.height() >= metrics.capHeight() * 3 / 4,
             qPrintable(describe(label, QStringLiteral("is drawn %1 px high, its capitals are %2 px")
                                            .arg(ink.height())
                                            .arg(metrics.capHeight()))));
    // Half the measured width is enough, since the measure includes the blank space around and
    // between letters. Text squeezed or cut to less than half fails.
    QVERIFY2(ink.width() >= needed.width() / 2,
             qPrintable(describe(label, QStringLiteral("is drawn %1 px wide, its text is %2 px")
                                            .arg(ink.width())
                                            .arg(needed.width()))));
}

// Every shown text of the window fits its widget and is drawn at its size, every widget
// lies within its parent, and no two texts of one parent overlap.
void checkTexts(QWidget *window)
{
    // findChildren goes through all levels below the window but leaves out the window itself,
    // hence the prepend. A failing QVERIFY2 returns from this function alone: the rest of this
    // window goes unchecked, while the calling test runs on.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    // The texts met so far under each parent, in that parent's coordinates. Comparing a new text
    // only with those already there tests each pair of siblings once.
    QMap<QWidget *, QList<QPair<QRect, QString>>> textsOfParent;
    for (QWidget *widget : widgets) {
        // Asks whether the widget would show if the window did, so hidden widgets drop out without
        // regard to whether the window is on screen.
        if (!widget->isVisibleTo(window))
            continue;
        // geometry() is in the parent's coordinates, except for a widget that is a window of its
        // own, whose place is on the screen; those are left out.
        if (QWidget *parent = widget->parentWidget(); parent && widget != window && !widget->isWindow())
            QVERIFY2(parent->rect().contains(widget->geometry()),
                     qPrintable(describe(widget, QStringLiteral("lies outside its parent"))));
        const std::optional<TextRoom> text = textRoom(widget);
        if (!text)
            continue;
        QVERIFY2(text->room.contains(text->needed),
                 qPrintable(describe(widget, QStringLiteral("needs %1x%2, has %3x%4")
                                                 .arg(text->needed.width())
                                                 .arg(text->needed.height())
                                                 .arg(text->room.width())
                                                 .arg(text->room.height()))));
        if (auto *label = qobject_cast<QLabel *>(widget))
            checkDrawnText(label, text->needed);
        // The texts are compared, not the widgets: two labels may overlap as long as their words
        // do not, and rectangles that merely touch pass.
        if (QWidget *parent = widget->parentWidget(); parent && widget != window) {
            const QRect inParent = text->needed.translated(widget->pos());
            for (const auto &[other, name] : textsOfParent[parent])
                QVERIFY2(!inParent.intersects(other), qPrintable(describe(widget, QStringLiteral("overlaps ") + name)));
            textsOfParent[parent].append({inParent, describe(widget, {})});
        }
    }
    // Menu titles are actions drawn by the bar, not child widgets, so the loop above never meets
    // them.
    for (const QMenuBar *bar : window->findChildren<QMenuBar *>())
        for (QAction *menu : bar->actions())
            QVERIFY2(bar->rect().contains(bar->actionGeometry(menu)), qPrintable(menu->text()));
}

} // namespace

// Each test has a data function with a wineFonts column, because init() fetches it before every
// row; a test added without that column would fail there. The fonts loaded are the state the rows
// share.
class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installTranslations();
        m_wineFonts = addWineFonts();
    }

    // Each window is checked with the fonts it was laid out for, and with what a system
    // without them falls back to.
    void init()
    {
        // Fonts are loaded or removed only when the row wants something other than what the
        // previous row left. The tables list the Wine rows first, so a following test loads them
        // again after the fallback rows.
        QFETCH(bool, wineFonts);
        const bool loaded = !m_wineFonts.isEmpty();
        if (wineFonts && !loaded)
            m_wineFonts = addWineFonts();
        if (!wineFonts && loaded) {
            // as_const keeps the loop from detaching the list. The ids are cleared afterwards, as
            // an empty list is what marks the fonts as not loaded.
            for (int id : std::as_const(m_wineFonts))
                QFontDatabase::removeApplicationFont(id);
            m_wineFonts.clear();
        }
        // Still empty after the attempt above: only the rows that want these fonts are skipped,
        // the fallback rows run.
        if (wineFonts && m_wineFonts.isEmpty())
            QSKIP("the Wine project's fonts are not installed");
    }

    void theGameWindow_data()
    {
        QTest::addColumn<bool>("wineFonts");
        QTest::addColumn<bool>("letters");
        // Object names of menu actions, separated by a space and triggered in that order; empty
        // for the rows without a game alone.
        QTest::addColumn<QString>("alone");
        for (bool wine : {true, false}) {
            const char *fonts = wine ? "Tahoma" : "fallback fonts";
            QTest::addRow("%s, colours", fonts) << wine << false << "";
            QTest::addRow("%s, colour letters", fonts) << wine << true << "";
            // The longest lines of a game alone: its level, its number or date, its clock.
            QTest::addRow("%s, a numbered game", fonts) << wine << false << "Niveau8z SpelNummer1";
            QTest::addRow("%s, the code of the day", fonts) << wine << false << "Niveau6z CodeVanDeDag1";
        }
    }
    void theGameWindow()
    {
        QFETCH(bool, letters);
        QFETCH(QString, alone);
        FormFixture f;
        if (letters)
            ui(f.form()).Kleurletters1->trigger();
        const QStringList items = alone.split(u' ', Qt::SkipEmptyParts);
        if (!items.isEmpty()) {
            // The date and the queued input are set before the actions run, so that they are in
            // place when an action starts a game.
            f.today = QDate(2026, 12, 28);
            f.dialogs.inputs.push_back(QStringLiteral("888888"));
            for (const QString &item : items)
                f.form().findChild<QAction *>(item)->trigger();
            // One second short of ten hours: 35,999 s, or 9:59:59. The label is polled because it
            // follows the clock only once events are handled.
            f.nowMs = (10 * 3600 - 1) * 1000;
            QTRY_COMPARE_WITH_TIMEOUT(f.form().findChild<QLabel *>("Klok1")->text(), QStringLiteral("9:59:59"), kTimeout);
        }
        f.setState([](GameState &s) {
            s.panelCode = Code("gbbs");
            s.highlightedRows.fill(true);
        });
        checkTexts(&f.form());
    }

    // The line under the board with each thing it says, the match's score line beside it,
    // and "Scoren" on the button while the computer's try waits for its pegs.
    void theLinesUnderTheBoard_data()
    {
        QTest::addColumn<bool>("wineFonts");
        // The notice travels through the table as a plain int, and the test casts it back to the
        // enum.
        QTest::addColumn<int>("notice");
        for (bool wine : {true, false})
            for (const auto &[name, notice] :
                 {std::pair{"no hidden code", GameState::Notice::NoHiddenCode}, {"no code", GameState::Notice::NotACode},
                  {"game over", GameState::Notice::GameOver}, {"not your turn", GameState::Notice::NotYourTurn}})
                QTest::addRow("%s, %s", wine ? "Tahoma" : "fallback fonts", name) << wine << int(notice);
    }
    void theLinesUnderTheBoard()
    {
        QFETCH(int, notice);
        FormFixture f;
        // One form goes through three states. The later calls do not touch matchOn, and the second
        // clears the notice so that the computer's try determines what is shown.
        f.setState([&](GameState &s) {
            s.notice = GameState::Notice(notice);
            s.matchOn = true;
        });
        checkTexts(&f.form());
        f.setState([&](GameState &s) {
            s.notice = GameState::Notice::None;
            s.seat.seatTheSolver();
            s.rowAwaitingPegs = 12;
        });
        checkTexts(&f.form());
        f.setState([&](GameState &s) { s.rowAwaitingPegs = 0; s.solverToPlay = true; });
        checkTexts(&f.form());
    }

    void theAboutBox_data() { fontRows(); }
    void theAboutBox()
    {
        TAboutBox box;
        box.show();
        // Measuring waits until the window is exposed, when its layout has given the widgets their
        // sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&box, kTimeout));
        checkTexts(&box);
    }

    void theAssistant_data() { fontRows(); }
    void theAssistant()
    {
        QTemporaryDir dir;
        const WorkingFiles files(dir.path());
        EventLog log;
        FakeDialogs dialogs(log);
        AssistantWindow window(dialogs, files, [] { return std::optional<Code>(); });
        window.show();
        // The hint is worked out while events run. Checking earlier would measure the waiting text
        // in place of the result.
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QLabel *>("HintLabel")->text()
                                     != QCoreApplication::translate("AssistantWindow", "Bezig met rekenen..."),
                                 kTimeout);
        checkTexts(&window);
        // With a saved game: its rows, the count and the next try.
        writeSavedGame(files, parseSavedGame(kExampleRewimode, kExampleConsole));
        window.refresh();
        // The first eight characters, "Volgende" in the source text, are compared, so the wait
        // holds whatever try is filled in for %1, and in a translation too.
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QLabel *>("HintLabel")->text().startsWith(
                                     QCoreApplication::translate("AssistantWindow", "Volgende poging: !%1").left(8)),
                                 kTimeout);
        checkTexts(&window);

        CodeChooser chooser(true);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser, kTimeout));
        checkTexts(&chooser);
        // The game's, with its random code and its own scoring.
        CodeChooser gameChooser(CodeChooser::Options{true, true, true});
        gameChooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gameChooser, kTimeout));
        checkTexts(&gameChooser);
    }

    void theStatisticsWindow_data() { fontRows(); }
    void theStatisticsWindow()
    {
        // Three stands twice in the list of tries, so every level gets four wins, the two in three
        // tries with the flag set. Their times run from 7,200 to 43,200 seconds.
        FakeResultStore results;
        // Each kind of game, with the longest times a player may take.
        for (int tries : {2, 3, 3, 12})
            for (const Level &level : kLevels)
                results.kept.add(FinishedGame{GameResult::ComputerWon, tries, tries == 3, level, 3600 * tries, {}});
        results.kept.add(GameResult::ComputerLost, 12, false);
        results.kept.add(GameResult::MakerLost, 7, false);
        // 35,999 seconds is 9:59:59, here for a game with a default level and a date.
        results.kept.add(FinishedGame{GameResult::ComputerWon, 7, false, {}, 35999, QDate(2026, 12, 28)});
        results.kept.add(GameResult::ComputerBroke, 5, false);
        for (MatchResult match : {MatchResult::Won, MatchResult::Lost, MatchResult::Drawn, MatchResult::BrokenOff})
            results.kept.addMatch(match);
        results.problem = QCoreApplication::translate("Statistics", "De statistieken waren beschadigd en tellen opnieuw vanaf nul.");
        EventLog log;
        FakeDialogs dialogs(log);
        StatisticsDialog dialog(results, dialogs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, kTimeout));
        // Each choice of games, as the dialog grows or shrinks for its rows.
        auto *choice = dialog.findChild<QComboBox *>(QStringLiteral("Soort"));
        for (int chosen = 0; chosen < choice->count(); ++chosen) {
            choice->setCurrentIndex(chosen);
            // The dialog resizes after the choice, not within the call. Until the layout covers
            // the whole dialog, the widgets may still have the places of the previous choice.
            QTRY_VERIFY_WITH_TIMEOUT(dialog.layout()->geometry().size() == dialog.size(), kTimeout);
            checkTexts(&dialog);
        }
    }

    void thePlayersWindow_data()
    {
        QTest::addColumn<bool>("wineFonts");
        QTest::addColumn<int>("state");
        for (bool wine : {true, false}) {
            const char *fonts = wine ? "Tahoma" : "fallback fonts";
            QTest::addRow("%s, searching", fonts) << wine << 0;
            QTest::addRow("%s, none found", fonts) << wine << 1;
            QTest::addRow("%s, two found", fonts) << wine << 2;
            QTest::addRow("%s, unavailable", fonts) << wine << 3;
        }
    }
    void thePlayersWindow()
    {
        // 0 leaves the search as it starts, 1 ends it with nobody, 2 with two players, and 3 makes
        // it fail. The dialog already exists by then, so the rows test how it follows changes.
        QFETCH(int, state);
        FakeLanPlayers players;
        PlayersDialog dialog(players);
        if (state == 1)
            players.settle();
        if (state == 2) {
            players.appear({"a", "Kodarix van ann op pc1", "192.168.1.7:1200"});
            players.appear({"b", "Kodarix van bernadette op werkkamer-computer", "192.168.1.8:1200"});
            players.settle();
        }
        if (state == 3)
            players.fail(QStringLiteral("de Avahi-daemon antwoordt niet"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, kTimeout));
        checkTexts(&dialog);
    }

    void theAddressWindow_data()
    {
        QTest::addColumn<bool>("wineFonts");
        QTest::addColumn<int>("state");
        for (bool wine : {true, false}) {
            const char *fonts = wine ? "Tahoma" : "fallback fonts";
            QTest::addRow("%s, off and not listening", fonts) << wine << 0;
            QTest::addRow("%s, open", fonts) << wine << 1;
            QTest::addRow("%s, refused", fonts) << wine << 2;
        }
    }
    void theAddressWindow()
    {
        QFETCH(int, state);
        auto router = std::make_shared<ScriptedRouter>();
        // State 0 gets the refusing router as well, but its mapping is never wanted nor told of a
        // port.
        router->setStanding(state == 1 ? ScriptedRouter::opened(QStringLiteral("198.51.100.200"), 65535)
                                       : ScriptedRouter::failed(RouterAnswer::Result::Refused,
                                                                QCoreApplication::translate("Router", "%1 (UPnP-fout %2)").arg("ExternalPortOnlySupportsWildcard").arg(727)));
        PortMapping mapping(router->factory());
        if (state != 0) {
            // Both are needed for a mapping: the wish, and a port that is listened on. 65535 is
            // the highest port there is, so the number has its full five digits.
            mapping.setWanted(true);
            mapping.listeningStarted(QString(), 65535);
            const auto told = state == 1 ? PortMappingStatus::State::Open : PortMappingStatus::State::Refused;
            QTRY_COMPARE_WITH_TIMEOUT(mapping.status().state, told, kTimeout);
        }
        // The second address has eight groups and no run of zeros to shorten to "::", so it is
        // shown at 38 characters.
        AddressDialog dialog(mapping, {QHostAddress(QStringLiteral("192.168.100.200")),
                                       QHostAddress(QStringLiteral("2001:db8:1234:5678:9abc:def0:1234:5678"))});
        // The peer's row: nobody, a peer of a long address, and that peer refused.
        EventLog log;
        FakePeerLink link(log);
        link.servedAddress = QStringLiteral("2001:db8:1234:5678:9abc:def0:1234:5678");
        if (state != 0)
            link.acceptPeer();
        dialog.showServedPeer(link);
        // Refused only after the dialog has been given the link, so its row must change from the
        // accepted peer to the refused one.
        if (state == 2)
            link.refuseServedPeer();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, kTimeout));
        checkTexts(&dialog);
    }

private:
    // The table for tests that vary in nothing but the fonts.
    static void fontRows()
    {
        QTest::addColumn<bool>("wineFonts");
        QTest::newRow("Tahoma and MS Sans Serif") << true;
        QTest::newRow("fallback fonts") << false;
    }

    // The ids the font database needs to remove the fonts again; empty while they are not loaded.
    QList<int> m_wineFonts;
};

// Makes the application object before the tests run, without which no widget can be built.
QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
