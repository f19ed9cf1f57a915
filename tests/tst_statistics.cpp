// "Statistieken...": the figures of the finished games, read by a screen reader as well,
// and "Wissen" after a question.
#include "formfixture.h"
#include "timeout.h"
#include "window/statisticsdialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QString figure(QDialog &dialog, const char *name)
{
    return dialog.findChild<QLabel *>(QLatin1String(name))->text();
}

QString spoken(QDialog &dialog, const char *name)
{
    return dialog.findChild<QLabel *>(QLatin1String(name))->accessibleName();
}

} // namespace

class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup() { m_f.reset(); }

    void theFiguresOfTheGamesPlayed()
    {
        Results &kept = m_f->results.kept;
        kept.add(GameResult::ComputerWon, 4, false);
        kept.add(GameResult::ComputerWon, 5, true);
        kept.add(GameResult::ComputerWon, 4, false);
        kept.add(GameResult::ComputerLost, 12, false);
        kept.add(GameResult::BreakerWon, 6, false);
        kept.add(GameResult::MakerWon, 12, false);
        kept.add(GameResult::MakerLost, 3, false);
        bool shown = false;
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Statistieken"));
            QCOMPARE(figure(dialog, "Gespeeld"), QStringLiteral("4"));
            QCOMPARE(figure(dialog, "Gewonnen"), QStringLiteral("3"));
            QCOMPARE(figure(dialog, "Verloren"), QStringLiteral("1"));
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
            QCOMPARE(chart->accessibleDescription(),
                     QStringLiteral("1 poging: 0, 2 pogingen: 0, 3 pogingen: 0, 4 pogingen: 2, 5 pogingen: 1, "
                                    "6 pogingen: 0, 7 pogingen: 0, 8 pogingen: 0, 9 pogingen: 0, 10 pogingen: 0, "
                                    "11 pogingen: 0, 12 pogingen: 0"));
            shown = true;
        };
        ui(m_f->form()).Statistieken1->trigger();
        QVERIFY(shown);
    }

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
        m_f->results.kept.add(GameResult::ComputerWon, 2, false);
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
    // also once Tab has moved the focus on to "Wissen": the figures stay.
    void enterClosesTheDialog_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::newRow("as it opens") << 0;
        QTest::newRow("after one tab") << 1;
        QTest::newRow("after two tabs") << 2;
    }
    void enterClosesTheDialog()
    {
        QFETCH(int, tabs);
        m_f->results.kept.add(GameResult::ComputerWon, 2, false);
        m_f->dialogs.answers = {Dialogs::Answer::Yes};
        QString focused;
        int result = -1;
        m_f->form().show();
        QVERIFY(QTest::qWaitForWindowActive(&m_f->form()));
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            connect(&dialog, &QDialog::finished, &dialog, [&](int code) { result = code; });
            dialog.show();
            dialog.activateWindow();
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &dialog, kTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(figure(dialog, "Gewonnen"), QStringLiteral("1"), kTimeout);
            for (int tab = 0; tab < tabs; ++tab)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            focused = focus->objectName();
            QTest::keyClick(focus, Qt::Key_Return);
        };
        ui(m_f->form()).Statistieken1->trigger();
        QCOMPARE(focused, tabs % 2 ? QStringLiteral("Wissen") : QStringLiteral("Sluiten"));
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
            QVERIFY(!problem->isHidden());
            QCOMPARE(figure(dialog, "Gespeeld"), QStringLiteral("0"));
        };
        ui(m_f->form()).Statistieken1->trigger();
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
