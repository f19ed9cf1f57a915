/*
 * Shows the stored results: games against the computer by kind, with a bar chart, and games over
 * the network. The constructor builds the rows with placeholders and asks the store to read;
 * showResults then keeps a copy of the figures and fills the network part, and showChosen fills
 * the rest for the kind picked in the list. Clearing takes the same road: the store reports back,
 * is read again, and the new figures arrive through showResults.
 */
#include "window/statisticsdialog.h"

#include "app/application.h"
#include "desktop/dialogs.h"
#include "window/alonetexts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The singular is a text of its own, so each form can be translated whole.
QString tries(int count)
{
    return count == 1 ? QCoreApplication::translate("StatisticsDialog", "1 poging")
                      : QCoreApplication::translate("StatisticsDialog", "%1 pogingen").arg(count);
}

QString wonLost(int won, int lost)
{
    return QCoreApplication::translate("StatisticsDialog", "%1 gewonnen, %2 verloren").arg(won).arg(lost);
}

} // namespace

WinsChart::WinsChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WinsChart"));
    setAccessibleName(QCoreApplication::translate("StatisticsDialog", "Gewonnen per aantal pogingen"));
    // The chart widens with the dialog but keeps the height that sizeHint gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The chart in words. The array is one longer than the number of rows so that the index is the
// number of tries; index 0 is left out. With wins[1] at 0 and wins[2] at 3 the text begins "1
// poging: 0, 2 pogingen: 3".
QString WinsChart::describe(const std::array<int, kRows + 1> &wins)
{
    QStringList parts;
    for (int count = 1; count <= kRows; ++count)
        parts << QStringLiteral("%1: %2").arg(tries(count)).arg(wins[size_t(count)]);
    return parts.join(QStringLiteral(", "));
}

// The bars are only painted, so a screen reader gets the same numbers from the description, and
// the mouse from the tool tip. Both are renewed here together with the bars, to keep them in step.
void WinsChart::setWins(const std::array<int, kRows + 1> &wins)
{
    m_wins = wins;
    setAccessibleDescription(describe(wins));
    setToolTip(accessibleDescription());
    update();
}

QSize WinsChart::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Each column is given the width of three digits, and the height is eight lines of text, of
    // which paintEvent uses one above and one below the bars.
    return {kRows * metrics.horizontalAdvance(QStringLiteral("000")), 8 * metrics.height()};
}

// Draws one column for each number of tries: the bar, its number underneath and, where there are
// wins, their count on top. All measures come from the font and the current size, so it follows a
// resize or a larger font.
void WinsChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // At least 1, so that an empty chart does not divide by zero. Index 0 is skipped, as it has no
    // column.
    const int most = std::max(1, *std::max_element(m_wins.begin() + 1, m_wins.end()));
    const int labels = metrics.height();
    const int top = labels; // room for the count above the highest bar
    const int chartHeight = height() - top - labels;
    const double column = double(width()) / kRows;
    for (int count = 1; count <= kRows; ++count) {
        const int wins = m_wins[size_t(count)];
        // The highest bar fills the chart and the others scale with it, rounded down. At a height
        // of 160 with lines of 20, chartHeight is 120; 6 wins where the most is 8 give 120 * 6 / 8
        // = 90, so the bar runs from 50 to 140. The product is taken in 64 bits, so that a large
        // count cannot overflow it.
        const int barHeight = int(qint64(chartHeight) * wins / most);
        const QRectF slot((count - 1) * column, 0, column, height());
        // The bar takes the middle 60 percent of its column, which leaves a gap of 20 percent on
        // either side.
        const QRectF bar(slot.left() + column * 0.2, top + chartHeight - barHeight, column * 0.6, barHeight);
        painter.fillRect(bar, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(slot.left(), height() - labels, column, labels), Qt::AlignCenter,
                         QString::number(count));
        // A column without wins keeps its number but shows no count. For the highest bar the count
        // lands in the line kept free at the top.
        if (wins > 0)
            painter.drawText(QRectF(slot.left(), bar.top() - labels, column, labels), Qt::AlignCenter,
                             QString::number(wins));
    }
}

// The order of building matters: the rows must exist before showChosen touches them, and the
// store's signals are connected before the first read is asked for. The store and the dialogs are
// held by reference and have to outlive this dialog.
StatisticsDialog::StatisticsDialog(ResultStore &results, Dialogs &dialogs, QWidget *parent, const Level &level)
    : QDialog(parent), m_store(results), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("StatisticsDialog"));
    setWindowTitle(tr("Statistieken"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *computer = new QGroupBox(tr("Tegen de computer"), this);
    m_computerForm = new QFormLayout(computer);
    m_choice = new QComboBox(computer);
    m_choice->setObjectName(QStringLiteral("Soort"));
    // The position in the list is the choice: the levels in the order of kLevels, then the day's
    // code, then the computer's games. showChosen compares it with kDay and kComputerBroke, so a
    // new entry or another order has to change those too.
    for (const Level &each : kLevels)
        m_choice->addItem(levelName(each));
    m_choice->addItem(tr("Code van de dag"));
    m_choice->addItem(tr("De computer kraakt jouw code"));
    // Opens on the level passed in; one that is not among kLevels falls back to the first entry.
    m_choice->setCurrentIndex(levelIndex(level).value_or(0));
    auto *choiceCaption = new QLabel(tr("&Spellen:"), computer);
    choiceCaption->setBuddy(m_choice);
    m_computerForm->addRow(choiceCaption, m_choice);
    m_played = addFigure(m_computerForm, "Gespeeld", tr("Gespeeld"));
    m_won = addFigure(m_computerForm, "Gewonnen", tr("Gewonnen"));
    m_lost = addFigure(m_computerForm, "Verloren", tr("Verloren"));
    m_share = addFigure(m_computerForm, "Percentage", tr("Gewonnen van de gespeelde"));
    m_average = addFigure(m_computerForm, "Gemiddeld", tr("Gemiddeld aantal pogingen bij winst"));
    m_best = addFigure(m_computerForm, "Beste", tr("Minste pogingen bij winst"));
    m_withoutTip = addFigure(m_computerForm, "ZonderTip", tr("Gewonnen zonder tip"));
    m_bestTime = addFigure(m_computerForm, "SnelsteTijd", tr("Snelste winst"));
    m_averageTime = addFigure(m_computerForm, "GemiddeldeTijd", tr("Gemiddelde tijd bij winst"));
    m_lastDay = addFigure(m_computerForm, "LaatsteDag", tr("Laatste dag"));
    m_chartCaption = new QLabel(computer);
    m_chart = new WinsChart(computer);
    m_chartCaption->setBuddy(m_chart);
    m_computerForm->addRow(m_chartCaption);
    m_computerForm->addRow(m_chart);
    // Connected only after the starting choice is set and the rows are made, so setCurrentIndex
    // above does not call showChosen on labels that do not exist yet.
    connect(m_choice, &QComboBox::currentIndexChanged, this, &StatisticsDialog::showChosen);

    auto *network = new QGroupBox(tr("Via het netwerk"), this);
    auto *networkForm = new QFormLayout(network);
    m_breaker = addFigure(networkForm, "AlsCodebreker", tr("Als codebreker"));
    m_maker = addFigure(networkForm, "AlsCodemaker", tr("Als codemaker"));
    m_matchesPlayed = addFigure(networkForm, "WedstrijdenGespeeld", tr("Wedstrijden gespeeld"));
    m_matches = addFigure(networkForm, "Wedstrijden", tr("Wedstrijden"));

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("Probleem"));
    // The problem text is shown as it is, so characters that look like markup stay visible.
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_problem->hide();

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *clear = buttons->addButton(tr("&Wissen"), QDialogButtonBox::ResetRole);
    clear->setObjectName(QStringLiteral("Wissen"));
    // Enter never wipes the figures, not even with the focus on "Wissen": it closes. The
    // dialog opens with the focus on "Sluiten".
    clear->setAutoDefault(false);
    QPushButton *close = buttons->addButton(tr("Sluiten"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("Sluiten"));
    close->setDefault(true);
    close->setFocus();
    connect(clear, &QPushButton::clicked, this, &StatisticsDialog::clearClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(computer);
    layout->addWidget(network);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    // The figures come from the store's own thread; until then each shows "...".
    connect(&m_store, &ResultStore::figuresRead, this, &StatisticsDialog::showResults);
    // An empty problem means success. The store is read again in both cases, so after a failed
    // clearing the dialog shows what is really left.
    connect(&m_store, &ResultStore::cleared, this, [this](const QString &problem) {
        if (!problem.isEmpty())
            m_dialogs.message(problem);
        m_store.read();
    });
    // Only the network figures need placeholders here; the showChosen call that follows sets those
    // of the computer games.
    for (QLabel *figure : {m_breaker, m_maker, m_matchesPlayed, m_matches})
        figure->setText(QStringLiteral("..."));
    showChosen();
    m_store.read();
}

// Adds a row and returns its value label, which the form's widget owns. The form must already
// belong to a widget, as that becomes the parent. The caption is also kept as a property, from
// which showFigure builds the accessible name.
QLabel *StatisticsDialog::addFigure(QFormLayout *form, const char *name, const QString &caption)
{
    auto *value = new QLabel(form->parentWidget());
    value->setObjectName(QLatin1String(name));
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setProperty("caption", caption);
    form->addRow(caption + u':', value);
    return value;
}

namespace {

// Sets the figure and what a screen reader says for it: a bare "12" would mean little, so the name
// becomes "Gewonnen: 12".
void showFigure(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(QStringLiteral("%1: %2").arg(label->property("caption").toString(), text));
}

QString orDash(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("-"));
}

} // namespace

// Runs after each read, the first one as well as the one after clearing. The figures are shown
// even when a problem comes with them; an empty problem hides the line of an earlier one.
void StatisticsDialog::showResults(const Results &r, const QString &problem)
{
    // Kept as a copy, because every later change of the choice is answered from it without a new
    // read. m_read has to be set before showChosen below, which would otherwise put the
    // placeholders back.
    m_results = r;
    m_read = true;
    showFigure(m_breaker, wonLost(r.breakerWon, r.breakerLost));
    showFigure(m_maker, wonLost(r.makerWon, r.makerLost));
    showFigure(m_matchesPlayed, QString::number(r.matchesPlayed()));
    showFigure(m_matches, tr("%1 gewonnen, %2 verloren, %3 gelijk, %4 afgebroken")
                              .arg(r.matchesWon)
                              .arg(r.matchesLost)
                              .arg(r.matchesDrawn)
                              .arg(r.matchesBrokenOff));
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    showChosen();
}

// Called at building, on a change of the choice and when new figures arrive. Rows and captions are
// settled first, before the check for figures, so the dialog already has the right shape while it
// waits.
void StatisticsDialog::showChosen()
{
    const int chosen = m_choice->currentIndex();
    const bool broke = chosen == kComputerBroke;
    // The computer's own games have no losses, tips or clock.
    for (QLabel *figure : {m_won, m_lost, m_share, m_withoutTip, m_bestTime, m_averageTime})
        m_computerForm->setRowVisible(figure, !broke);
    m_computerForm->setRowVisible(m_lastDay, chosen == kDay);
    m_chartCaption->setText(broke ? tr("Door de computer gekraakt per aantal pogingen:")
                                  : tr("Gewonnen per aantal pogingen:"));
    m_chart->setAccessibleName(broke ? tr("Door de computer gekraakt per aantal pogingen")
                                     : QCoreApplication::translate("StatisticsDialog", "Gewonnen per aantal pogingen"));
    if (!m_read) {
        for (QLabel *figure : {m_played, m_won, m_lost, m_share, m_average, m_best, m_withoutTip, m_bestTime,
                               m_averageTime, m_lastDay})
            figure->setText(QStringLiteral("..."));
        return;
    }
    const QLocale locale = interfaceLocale();
    if (broke) {
        showFigure(m_played, QString::number(m_results.computerBrokeGames()));
        const std::optional<double> average = m_results.computerBrokeAverage();
        showFigure(m_average, average ? locale.toString(*average, 'f', 1) : QStringLiteral("-"));
        // The fewest tries is the first index from 1 on with a game in it: with nothing at 1 to 3
        // and two games at 4, the result is 4. The distance is counted from begin(), not from
        // where the search starts, so that it equals the number of tries.
        const auto first = std::find_if(m_results.computerBroke.begin() + 1, m_results.computerBroke.end(),
                                        [](int games) { return games > 0; });
        showFigure(m_best, first == m_results.computerBroke.end()
                               ? QStringLiteral("-")
                               : QString::number(first - m_results.computerBroke.begin()));
        m_chart->setWins(m_results.computerBroke);
        return;
    }
    // The levels come before kDay in the list, so the position is also the index of the level. The
    // clamp keeps it in range even for -1, which the list gives when nothing is chosen. The tally
    // stays a reference into m_results and is not copied.
    const Tally &t = chosen == kDay ? m_results.day : m_results.levels[size_t(std::clamp(chosen, 0, kDay - 1))];
    showFigure(m_played, QString::number(t.played()));
    showFigure(m_won, QString::number(t.won));
    showFigure(m_lost, QString::number(t.lost));
    // No games gives a dash and avoids dividing by zero. The share is rounded to a whole number: 7
    // won out of 12 is 58.3, shown as 58%.
    showFigure(m_share, t.played() > 0 ? locale.toString(100.0 * t.won / t.played(), 'f', 0) + QStringLiteral("%")
                                       : QStringLiteral("-"));
    const std::optional<double> average = t.averageTries();
    showFigure(m_average, average ? locale.toString(*average, 'f', 1) : QStringLiteral("-"));
    const std::optional<int> best = t.bestTries();
    showFigure(m_best, best ? QString::number(*best) : QStringLiteral("-"));
    showFigure(m_withoutTip, QString::number(t.wonWithoutTip));
    const std::optional<int> fastest = t.bestTime();
    showFigure(m_bestTime, orDash(fastest ? std::optional<QString>(playTime(*fastest)) : std::nullopt));
    const std::optional<double> averageTime = t.averageTime();
    // An average is seldom a whole number while playTime is given an int, so it is rounded to the
    // nearest one: 83.5 becomes 84 where a plain cast would give 83.
    showFigure(m_averageTime,
               orDash(averageTime ? std::optional<QString>(playTime(int(std::lround(*averageTime)))) : std::nullopt));
    // The day is stored as one number, year, month and day in a row: 20240315 gives 20240315 /
    // 10000 = 2024, then 202403 % 100 = 3, and 20240315 % 100 = 15. A stored 0 makes an invalid
    // date and shows as a dash.
    const QDate lastDay(m_results.lastDay / 10000, m_results.lastDay / 100 % 100, m_results.lastDay % 100);
    showFigure(m_lastDay, lastDay.isValid() ? locale.toString(lastDay, QLocale::ShortFormat) : QStringLiteral("-"));
    m_chart->setWins(t.winsByTries);
}

// Changes nothing in the dialog itself: the old figures stay until the store reports the clearing
// and the read that follows brings new ones.
void StatisticsDialog::clearClick()
{
    if (!m_dialogs.yesNo(tr("Alle statistieken wissen? Dit kan niet ongedaan worden gemaakt.")))
        return;
    m_store.clear();
}
