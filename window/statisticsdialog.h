#pragma once

#include "statistics/results.h"

#include <QDialog>
#include <QWidget>

class Dialogs;
class QComboBox;
class QFormLayout;
class QLabel;

// The bar chart of the wins against the computer by number of tries, 1 to 12 (or of the
// codes the computer broke). Its text equivalent is its accessible description.
class WinsChart : public QWidget
{
    Q_OBJECT

public:
    explicit WinsChart(QWidget *parent = nullptr);
    void setWins(const std::array<int, kRows + 1> &wins);
    QSize sizeHint() const override;

    // "1 poging: 0, 2 pogingen: 3, ..."
    static QString describe(const std::array<int, kRows + 1> &wins);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<int, kRows + 1> m_wins{};
};

// "Statistieken": the results of the finished games of this user on this computer, and
// "Wissen" to start them again. The games against the computer show a level at a time, or
// the code of the day, or the codes of the player's that the computer broke, each with its
// chart.
class StatisticsDialog : public QDialog
{
    Q_OBJECT

public:
    // Which games against the computer the figures and the chart are of, as the choice
    // lists them: the levels in the order of kLevels, then these.
    static constexpr int kDay = int(kLevels.size());
    static constexpr int kComputerBroke = kDay + 1;

    // level: the one shown first.
    StatisticsDialog(ResultStore &results, Dialogs &dialogs, QWidget *parent = nullptr, const Level &level = {});

private:
    void showResults(const Results &results, const QString &problem);
    // The figures of the games chosen.
    void showChosen();
    void clearClick();
    QLabel *addFigure(QFormLayout *form, const char *name, const QString &caption);

    ResultStore &m_store;
    Dialogs &m_dialogs;
    Results m_results;
    bool m_read = false;
    QComboBox *m_choice = nullptr;
    QFormLayout *m_computerForm = nullptr;
    QLabel *m_chartCaption = nullptr;
    QLabel *m_played = nullptr;
    QLabel *m_won = nullptr;
    QLabel *m_lost = nullptr;
    QLabel *m_share = nullptr;
    QLabel *m_average = nullptr;
    QLabel *m_best = nullptr;
    QLabel *m_withoutTip = nullptr;
    QLabel *m_bestTime = nullptr;
    QLabel *m_averageTime = nullptr;
    QLabel *m_lastDay = nullptr;
    WinsChart *m_chart = nullptr;
    QLabel *m_breaker = nullptr;
    QLabel *m_maker = nullptr;
    QLabel *m_matchesPlayed = nullptr;
    QLabel *m_matches = nullptr;
    QLabel *m_problem = nullptr;
};
