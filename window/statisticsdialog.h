#pragma once

#include "statistics/results.h"

#include <QDialog>
#include <QWidget>

class Dialogs;
class QFormLayout;
class QLabel;

// The bar chart of the wins against the computer by number of tries, 1 to 12. Its text
// equivalent is its accessible description.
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
// "Wissen" to start them again.
class StatisticsDialog : public QDialog
{
    Q_OBJECT

public:
    StatisticsDialog(ResultStore &results, Dialogs &dialogs, QWidget *parent = nullptr);

private:
    void showResults(const Results &results, const QString &problem);
    void clearClick();
    QLabel *addFigure(QFormLayout *form, const char *name, const QString &caption);

    ResultStore &m_store;
    Dialogs &m_dialogs;
    QLabel *m_played = nullptr;
    QLabel *m_won = nullptr;
    QLabel *m_lost = nullptr;
    QLabel *m_share = nullptr;
    QLabel *m_average = nullptr;
    QLabel *m_best = nullptr;
    QLabel *m_withoutTip = nullptr;
    WinsChart *m_chart = nullptr;
    QLabel *m_breaker = nullptr;
    QLabel *m_maker = nullptr;
    QLabel *m_problem = nullptr;
};
