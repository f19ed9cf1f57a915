// "Statistieken...": the figures of the finished games, read by a screen reader as well,
// and "Wissen" after a question.
#include "formfixture.h"
#include "timeout.h"
#include "window/statisticsdialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Labels are found by object name, so a label renamed in the dialog has to be renamed here too.
// The name must be that of a label in the dialog, as findChild gives null for any other.
QString figure(QDialog &dialog, const char *name)
{
    return dialog.findChild<QLabel *>(QLatin1String(name))->text();
}

// The accessible name is what a screen reader says. It carries the caption as well: where the
// label shows "4,3", this gives "Gemiddeld aantal pogingen bij winst: 4,3".
QString spoken(QDialog &dialog, const char *name)
{
    return dialog.findChild<QLabel *>(QLatin1String(name))->accessibleName();
}

} // namespace

// A test of the dialog fills the fixture's results, sets whileDialogShown and triggers
// Statistieken1; its checks run in that callback, before trigger returns. A failing QCOMPARE there
// leaves the callback, not the test. The callbacks refer to locals of the test, so the dialog must
// not be opened again once those are gone.
class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test and every row of its table, so figures and
    // queued answers of one run do not reach the next.
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup() { m_f.reset(); }

    void theFiguresOfTheGamesPlayed()
    {
        Results &kept = m_f->results.kept;
        // ComputerWon is a game the player won, and counts under "Gewonnen". The last argument
        // says whether a tip was used: three wins, one of them with true, make "ZonderTip" 2.
        kept.add(GameResult::ComputerWon, 4, false);
        kept.add(GameResult::ComputerWon, 5, true);
        kept.add(GameResult::ComputerWon, 4, false);
        kept.add(GameResult::ComputerLost, 12, false);
        // These three show only in the lines for codebreaker and codemaker. They stay out of
        // "Gespeeld", which is 4 and not 7.
        kept.add(GameResult::BreakerWon, 6, false);
        kept.add(GameResult::MakerWon, 12, false);
        kept.add(GameResult::MakerLost, 3, false);
        bool shown = false;
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Statistieken"));
            QCOMPARE(figure(dialog, "Gespeeld"), QStringLiteral("4"));
            QCOMPARE(figure(dialog, "Gewonnen"), QStringLiteral("3"));
            QCOMPARE(figure(dialog, "Verloren"), QStringLiteral("1"));
            // 3 won of 4 is 75%. The average takes the wins alone, (4 + 5 + 4) / 3 = 4.33, shown
            // with one decimal and a comma; the 12 tries of the lost game stay out of it.
            QCOMPARE(figure(dialog, "Percentage"), QStringLiteral("75%"));
            QCOMPARE(figure(dialog, "Gemiddeld"), QStringLiteral("4,3"));
            QCOMPARE(figure(dialog, "Beste"), QStringLiteral("4"));
            QCOMPARE(figure(dialog, "ZonderTip"), QStringLiteral("2"));
            QCOMPARE(figure(dialog, "AlsCodebreker"), QStringLiteral("1 gewonnen, 0 verloren"));
            QCOMPARE(figure(dialog, "AlsCodemaker"), QStringLiteral("1 gewonnen, 1 verloren"));
            // Each figure is read with what it counts, and the chart has its words.
            QCOMPARE(spoken(dialog, "Gemiddeld"), QStringLiteral("Gemiddeld aantal pogingen bij winst: 4,3"));
            QCOMPARE(spoken(dialog, "AlsCodemaker"), QStringLiteral("Als codemaker: 1 gewonnen, 1 verloren"));
            auto *chart = dialog.findChild<WinsChart *>(QStringLiteral("WinsChart"));
            QCOMPARE(chart->accessibleName(), QStringLiteral("Gewonnen per aantal pogingen"));
            // Only the three ComputerWon games make bars: the loss in 12 tries and the BreakerWon
            // in 6 both leave a 0.
            QCOMPARE(chart->accessibleDescription(),
                     QStringLiteral("1 poging: 0, 2 pogingen: 0, 3 pogingen: 0, 4 pogingen: 2, 5 pogingen: 1, "
                                    "6 pogingen: 0, 7 pogingen: 0, 8 pogingen: 0, 9 pogingen: 0, 10 pogingen: 0, "
                                    "11 pogingen: 0, 12 pogingen: 0"));
            // Set last, so it stays false when a check above fails or when the dialog does not
            // come at all.
            shown = true;
        };
        ui(m_f->form()).Statistieken1->trigger();
        QVERIFY(shown);
    }

    // Each level's figures apart, with the best and the average time of a win, the code of
    // the day's with its last date, and the codes the computer broke: the choice shows one
    // at a time, with its chart; it opens at the level the player plays.
    void theFiguresOfEachKindOfGameAlone_data()
    {
        // This is the index in the choice of games. The last column holds the twelve numbers of
        // the chart, for 1 to 12 tries.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QStringList>("figures"); // name=text, of those shown
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("chart");
        // 2 of 3 won rounds to 67%, and the wins average (4 + 5) / 2 = 4.5 tries. Their times of
        // 60 and 70 seconds average 65, shown as 1:05. The lost game has no time and does not
        // count in it.
        QTest::newRow("8 colours with repeats")
            << 0
            << QStringList{"Gespeeld=3", "Gewonnen=2", "Verloren=1", "Percentage=67%", "Gemiddeld=4,5", "Beste=4",
                           "ZonderTip=1", "SnelsteTijd=1:00", "GemiddeldeTijd=1:05"}
            << QStringList{"LaatsteDag"} << "0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0";
        // 9 and 4201 seconds average 2105, which is 35 minutes and 5 seconds.
        QTest::newRow("6 colours without repeats")
            << 2
            << QStringList{"Gespeeld=2", "Gewonnen=2", "Verloren=0", "Percentage=100%", "Gemiddeld=3,0",
                           "Beste=2", "ZonderTip=2", "SnelsteTijd=0:09", "GemiddeldeTijd=35:05"}
            << QStringList{"LaatsteDag"} << "0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0";
        // Nothing was played at this level. Counts then show 0, but a percentage, an average or a
        // time has no value and shows a dash.
        QTest::newRow("8 colours without repeats")
            << 3
            << QStringList{"Gespeeld=0", "Gewonnen=0", "Percentage=-", "Gemiddeld=-", "SnelsteTijd=-",
                           "GemiddeldeTijd=-"}
            << QStringList{"LaatsteDag"} << "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0";
        // 3723 seconds is 1:02:03, as hours appear once there are any. The date is that of the
        // lost game, the later of the two, so it tells the last day played and not the last one
        // won.
        QTest::newRow("the code of the day")
            << 4
            << QStringList{"Gespeeld=2", "Gewonnen=1", "Verloren=1", "Gemiddeld=6,0", "SnelsteTijd=1:02:03",
                           "LaatsteDag=19-12-2026"}
            << QStringList{} << "0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0";
        // The average is (3 + 5 + 5) / 3 = 4.33. Figures about winning, tips or time are hidden
        // here instead of showing 0.
        QTest::newRow("the computer breaking the player's code")
            << 5 << QStringList{"Gespeeld=3", "Gemiddeld=4,3", "Beste=3"}
            << QStringList{"Gewonnen", "Verloren", "Percentage", "ZonderTip", "SnelsteTijd", "GemiddeldeTijd",
                           "LaatsteDag"}
            << "0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0";
    }
    void theFiguresOfEachKindOfGameAlone()
    {
        QFETCH(int, chosen);
        QFETCH(QStringList, figures);
        QFETCH(QStringList, hidden);
        QFETCH(QString, chart);
        Results &kept = m_f->results.kept;
        // In order: result, tries, tip used, level, seconds and date. Empty braces stand for the
        // default level, for no time and for no date. The two games with a date also have a level,
        // but count as codes of the day.
        kept.add(FinishedGame{GameResult::ComputerWon, 4, false, {}, 60, {}});
        kept.add(FinishedGame{GameResult::ComputerWon, 5, true, {}, 70, {}});
        kept.add(FinishedGame{GameResult::ComputerLost, 12, false, {}, {}, {}});
        kept.add(FinishedGame{GameResult::ComputerWon, 2, false, {6, false}, 9, {}});
        kept.add(FinishedGame{GameResult::ComputerWon, 4, false, {6, false}, 4201, {}});
        kept.add(FinishedGame{GameResult::ComputerWon, 6, false, {6, true}, 3723, QDate(2026, 12, 18)});
        kept.add(FinishedGame{GameResult::ComputerLost, 12, false, {6, true}, {}, QDate(2026, 12, 19)});
        for (int tries : {3, 5, 5})
            kept.add(GameResult::ComputerBroke, tries, false);
        const FormControls c = ui(m_f->form());
        // Picked before the dialog opens, because the dialog starts its choice at the level in
        // play: index 2 here.
        c.levelItem({6, false})->trigger();
        bool shown = false;
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            auto *choice = dialog.findChild<QComboBox *>(QStringLiteral("Soort"));
            QCOMPARE(choice->currentIndex(), 2);
            QCOMPARE(choice->count(), 6);
            QCOMPARE(choice->itemText(4), QStringLiteral("Code van de dag"));
            QCOMPARE(choice->itemText(5), QStringLiteral("De computer kraakt jouw code"));
            // For the row with index 2 this changes nothing, so that row checks the figures the
            // dialog opened with.
            choice->setCurrentIndex(chosen);
            for (const QString &shownFigure : figures) {
                const QString name = shownFigure.section(u'=', 0, 0);
                // The name is put back in front of what the label shows, so a mismatch tells which
                // figure is wrong.
                QCOMPARE(name + u'=' + figure(dialog, name.toLatin1().constData()), shownFigure);
                // isVisibleTo tells whether the label would show if the dialog did, so it does not
                // depend on the dialog being on screen.
                QVERIFY2(dialog.findChild<QLabel *>(name)->isVisibleTo(&dialog), qPrintable(name));
            }
            for (const QString &name : hidden)
                QVERIFY2(!dialog.findChild<QLabel *>(name)->isVisibleTo(&dialog), qPrintable(name));
            auto *wins = dialog.findChild<WinsChart *>(QStringLiteral("WinsChart"));
            QStringList bars;
            // Takes one item out of the description and keeps its last word: "4 pogingen: 2"
            // becomes "2".
            for (int tries = 1; tries <= kRows; ++tries)
                bars << wins->accessibleDescription().section(QStringLiteral(", "), tries - 1, tries - 1).section(u' ', -1);
            QCOMPARE(bars.join(QStringLiteral(", ")), chart);
            if (chosen == 5)
                QCOMPARE(wins->accessibleName(), QStringLiteral("Door de computer gekraakt per aantal pogingen"));
            shown = true;
        };
        c.Statistieken1->trigger();
        QVERIFY(shown);
    }

    // Matches with another player: played, won, lost, drawn and broken off.
    void theMatchesPlayed()
    {
        // 2 + 1 + 1 + 3 makes 7 played: a match broken off counts as played too.
        for (MatchResult match : {MatchResult::Won, MatchResult::Won, MatchResult::Lost, MatchResult::Drawn,
                                  MatchResult::BrokenOff, MatchResult::BrokenOff, MatchResult::BrokenOff})
            m_f->results.kept.addMatch(match);
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            QCOMPARE(figure(dialog, "WedstrijdenGespeeld"), QStringLiteral("7"));
            QCOMPARE(figure(dialog, "Wedstrijden"), QStringLiteral("2 gewonnen, 1 verloren, 1 gelijk, 3 afgebroken"));
            QCOMPARE(spoken(dialog, "Wedstrijden"),
                     QStringLiteral("Wedstrijden: 2 gewonnen, 1 verloren, 1 gelijk, 3 afgebroken"));
        };
        ui(m_f->form()).Statistieken1->trigger();
        // Makes sure the dialog came, and came once; without it the checks in the callback would
        // not have run.
        QCOMPARE(m_f->dialogs.dialogs.size(), 1);
    }

    // The window counts each match as it ends: drawn after two rounds, broken off when the
    // connection ends in the middle of one.
    void theWindowCountsEachMatch()
    {
        const FormControls c = ui(m_f->form());
        m_f->link.acceptPeer();
        m_f->form().findChild<QAction *>(QStringLiteral("Match1"))->trigger();
        // A code arrives as it is, while a try starts with "!". Each side breaks the other's code
        // at its first try, so the two rounds are equal and the match ends in a draw.
        m_f->link.receive("gbbs"); // round 1: this copy breaks the code
        m_f->setCodeLine(QStringLiteral("!gbbs"));
        m_f->clickToevoegen();
        // Round 2, the code made here once the win was told: the peer breaks it at once.
        QTRY_VERIFY_WITH_TIMEOUT(c.CodeMaker1->isChecked(), kTimeout);
        // Read after the wait, because the code is there only once this side has become the
        // codemaker.
        const QByteArray made = m_f->link.pendingText();
        m_f->link.receive("!" + made);
        QTRY_VERIFY_WITH_TIMEOUT(m_f->form().findChild<QAction *>(QStringLiteral("EndMatch1"))->isEnabled(), kTimeout);
        // Two finished rounds alone do not count the match; that happens when EndMatch1 is
        // triggered.
        QVERIFY(m_f->results.matches.isEmpty());
        // Queued before the trigger, as the question comes while it runs. With Yes the next match
        // is on at once, so the peer's code below belongs to it without Match1 being chosen again.
        m_f->dialogs.answers.push_back(Dialogs::Answer::Yes); // another match
        m_f->form().findChild<QAction *>(QStringLiteral("EndMatch1"))->trigger();
        QCOMPARE(m_f->results.matches, QStringList{"Drawn"});

        m_f->link.receive("rgby"); // the next match's first round
        m_f->link.deliver({PeerEvent::Kind::ServerDisconnected, {}});
        QTRY_COMPARE_WITH_TIMEOUT(m_f->results.matches, (QStringList{"Drawn", "BrokenOff"}), kTimeout);
        QCOMPARE(m_f->results.kept.matchesDrawn, 1);
        QCOMPARE(m_f->results.kept.matchesBrokenOff, 1);
    }

    // One game lost gives a real 0%, unlike the dash when nothing was played. The average and the
    // best need a win, so they show a dash and not the 12 tries of the loss.
    void beforeTheFirstWinThereIsNoAverage()
    {
        m_f->results.kept.add(GameResult::ComputerLost, 12, false);
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            QCOMPARE(figure(dialog, "Percentage"), QStringLiteral("0%"));
            QCOMPARE(figure(dialog, "Gemiddeld"), QStringLiteral("-"));
            QCOMPARE(figure(dialog, "Beste"), QStringLiteral("-"));
        };
        ui(m_f->form()).Statistieken1->trigger();
    }

    // "Wissen" asks first; No keeps every figure.
    void wissenAsksFirst()
    {
        // Put straight into the kept figures, which leaves no entry in added; what added holds
        // later comes from the dialog.
        m_f->results.kept.add(GameResult::ComputerWon, 2, false);
        // Taken in order: No for the first click, Yes for the second.
        m_f->dialogs.answers = {Dialogs::Answer::No, Dialogs::Answer::Yes};
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            auto *wissen = dialog.findChild<QPushButton *>(QStringLiteral("Wissen"));
            wissen->click();
            QCOMPARE(figure(dialog, "Gewonnen"), QStringLiteral("1"));
            QVERIFY(m_f->results.added.isEmpty());
            wissen->click();
            QCOMPARE(figure(dialog, "Gewonnen"), QStringLiteral("0"));
            QCOMPARE(m_f->results.added, QStringList{"cleared"});
        };
        ui(m_f->form()).Statistieken1->trigger();
        QCOMPARE(m_f->dialogs.questions.size(), 2);
        QCOMPARE(m_f->dialogs.questions[0].text,
                 QStringLiteral("Alle statistieken wissen? Dit kan niet ongedaan worden gemaakt."));
    }

    // The dialog opens with the focus on "Sluiten", and Enter closes it and asks nothing,
    // also once Tab has moved the focus on to the choice of games or to "Wissen": the
    // figures stay.
    void enterClosesTheDialog_data()
    {
        // The focus goes round three stops, "Sluiten", "Soort" and "Wissen", so the third tab is
        // back at the start. Another widget in the tab order would change these rows.
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as it opens") << 0 << "Sluiten";
        QTest::newRow("after one tab") << 1 << "Soort";
        QTest::newRow("after two tabs") << 2 << "Wissen";
        QTest::newRow("after three tabs") << 3 << "Sluiten";
    }
    void enterClosesTheDialog()
    {
        QFETCH(int, tabs);
        QFETCH(QString, expected);
        m_f->results.kept.add(GameResult::ComputerWon, 2, false);
        // A Yes lies ready so that, if Enter did press "Wissen", the figures would really be
        // cleared and the checks at the end would notice.
        m_f->dialogs.answers = {Dialogs::Answer::Yes};
        QString focused;
        // -1 is neither Accepted nor Rejected, so the comparison at the end fails when finished
        // was not emitted.
        int result = -1;
        // Key presses go to the focus widget, and there is one only in an active window. The form
        // is therefore active first, and the dialog has to become so in its turn.
        m_f->form().show();
        QVERIFY(QTest::qWaitForWindowActive(&m_f->form()));
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            // Connected before the key press, since that is what finishes the dialog.
            connect(&dialog, &QDialog::finished, &dialog, [&](int code) { result = code; });
            dialog.show();
            dialog.activateWindow();
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &dialog, kTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(figure(dialog, "Gewonnen"), QStringLiteral("1"), kTimeout);
            // The focus widget is asked for again at each step, because the Tab before has moved
            // it.
            for (int tab = 0; tab < tabs; ++tab)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            // The name is kept before Return is sent, as closing the dialog takes the focus away.
            focused = focus->objectName();
            QTest::keyClick(focus, Qt::Key_Return);
        };
        ui(m_f->form()).Statistieken1->trigger();
        QCOMPARE(focused, expected);
        // Enter has to end the dialog as a rejection whichever widget had the focus, with no
        // question asked and nothing cleared.
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(m_f->dialogs.questions.isEmpty());
        QVERIFY(m_f->results.added.isEmpty());
    }

    // A store that could not be read says why in the window; the figures start at zero.
    void aProblemIsShownInTheWindow()
    {
        m_f->results.problem = QStringLiteral("De statistieken waren beschadigd en tellen opnieuw vanaf nul.");
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            auto *problem = dialog.findChild<QLabel *>(QStringLiteral("Probleem"));
            QCOMPARE(problem->text(), m_f->results.problem);
            // isHidden looks at the label's own state; isVisible would also need the dialog to be
            // on screen.
            QVERIFY(!problem->isHidden());
            QCOMPARE(figure(dialog, "Gespeeld"), QStringLiteral("0"));
        };
        ui(m_f->form()).Statistieken1->trigger();
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

// The form and the dialog are widgets and need a QApplication, which this main creates before the
// tests run.
QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
