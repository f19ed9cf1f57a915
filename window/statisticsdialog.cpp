#include "window/statisticsdialog.h"

#include "app/application.h"
#include "desktop/dialogs.h"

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

namespace {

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
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString WinsChart::describe(const std::array<int, kRows + 1> &wins)
{
    QStringList parts;
    for (int count = 1; count <= kRows; ++count)
        parts << QStringLiteral("%1: %2").arg(tries(count)).arg(wins[size_t(count)]);
    return parts.join(QStringLiteral(", "));
}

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
    return {kRows * metrics.horizontalAdvance(QStringLiteral("000")), 8 * metrics.height()};
}

void WinsChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int most = std::max(1, *std::max_element(m_wins.begin() + 1, m_wins.end()));
    const int labels = metrics.height();
    const int top = labels; // room for the count above the highest bar
    const int chartHeight = height() - top - labels;
    const double column = double(width()) / kRows;
    for (int count = 1; count <= kRows; ++count) {
        const int wins = m_wins[size_t(count)];
        const int barHeight = int(qint64(chartHeight) * wins / most);
        const QRectF slot((count - 1) * column, 0, column, height());
        const QRectF bar(slot.left() + column * 0.2, top + chartHeight - barHeight, column * 0.6, barHeight);
        painter.fillRect(bar, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(slot.left(), height() - labels, column, labels), Qt::AlignCenter,
                         QString::number(count));
        if (wins > 0)
            painter.drawText(QRectF(slot.left(), bar.top() - labels, column, labels), Qt::AlignCenter,
                             QString::number(wins));
    }
}

StatisticsDialog::StatisticsDialog(ResultStore &results, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_store(results), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("StatisticsDialog"));
    setWindowTitle(tr("Statistieken"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *computer = new QGroupBox(tr("Tegen de computer"), this);
    auto *computerForm = new QFormLayout(computer);
    m_played = addFigure(computerForm, "Gespeeld", tr("Gespeeld"));
    m_won = addFigure(computerForm, "Gewonnen", tr("Gewonnen"));
    m_lost = addFigure(computerForm, "Verloren", tr("Verloren"));
    m_share = addFigure(computerForm, "Percentage", tr("Gewonnen van de gespeelde"));
    m_average = addFigure(computerForm, "Gemiddeld", tr("Gemiddeld aantal pogingen bij winst"));
    m_best = addFigure(computerForm, "Beste", tr("Minste pogingen bij winst"));
    m_withoutTip = addFigure(computerForm, "ZonderTip", tr("Gewonnen zonder tip"));
    auto *chartCaption = new QLabel(tr("Gewonnen per aantal pogingen:"), computer);
    m_chart = new WinsChart(computer);
    chartCaption->setBuddy(m_chart);
    computerForm->addRow(chartCaption);
    computerForm->addRow(m_chart);

    auto *network = new QGroupBox(tr("Via het netwerk"), this);
    auto *networkForm = new QFormLayout(network);
    m_breaker = addFigure(networkForm, "AlsCodebreker", tr("Als codebreker"));
    m_maker = addFigure(networkForm, "AlsCodemaker", tr("Als codemaker"));

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("Probleem"));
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
    connect(&m_store, &ResultStore::cleared, this, [this](const QString &problem) {
        if (!problem.isEmpty())
            m_dialogs.message(problem);
        m_store.read();
    });
    for (QLabel *figure : {m_played, m_won, m_lost, m_share, m_average, m_best, m_withoutTip, m_breaker, m_maker})
        figure->setText(QStringLiteral("..."));
    m_store.read();
}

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

void StatisticsDialog::showResults(const Results &r, const QString &problem)
{
    const QLocale locale = interfaceLocale();
    const auto show = [](QLabel *label, const QString &text) {
        label->setText(text);
        label->setAccessibleName(QStringLiteral("%1: %2").arg(label->property("caption").toString(), text));
    };
    show(m_played, QString::number(r.computerPlayed()));
    show(m_won, QString::number(r.computerWon));
    show(m_lost, QString::number(r.computerLost));
    show(m_share, r.computerPlayed() > 0
                      ? locale.toString(100.0 * r.computerWon / r.computerPlayed(), 'f', 0) + QStringLiteral("%")
                      : QStringLiteral("-"));
    const std::optional<double> average = r.averageTries();
    show(m_average, average ? locale.toString(*average, 'f', 1) : QStringLiteral("-"));
    const std::optional<int> best = r.bestTries();
    show(m_best, best ? QString::number(*best) : QStringLiteral("-"));
    show(m_withoutTip, QString::number(r.computerWonWithoutTip));
    m_chart->setWins(r.winsByTries);
    show(m_breaker, wonLost(r.breakerWon, r.breakerLost));
    show(m_maker, wonLost(r.makerWon, r.makerLost));
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

void StatisticsDialog::clearClick()
{
    if (!m_dialogs.yesNo(tr("Alle statistieken wissen? Dit kan niet ongedaan worden gemaakt.")))
        return;
    m_store.clear();
}
