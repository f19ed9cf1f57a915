#include "window/tframe23.h"

#include "window/cells.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

QLabel *panelLabel(QWidget *parent, const char *name, const QString &text, QRect geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(tahomaFont(15));
    // Labels size themselves to their text from their place.
    label->setGeometry(geometry);
    return label;
}

} // namespace

TFrame23::TFrame23(QWidget *parent) : QFrame(parent)
{
    // A small board of its own, raised over the board's last rows: the hidden code's pegs
    // stand in wood as the tries' do.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    QPalette wood = palette();
    wood.setColor(QPalette::Window, boardColor().lighter(108));
    setPalette(wood);
    setAutoFillBackground(true);
    m_labels[0] = panelLabel(this, "Label1", QCoreApplication::translate("TFrame23", "Spel is afgelopen"),
                             QRect(63, 16, 108, 18));
    m_labels[1] =
        panelLabel(this, "Label2", QCoreApplication::translate("TFrame23", "  Je verliest!"), QRect(63, 44, 78, 18));
    m_labels[2] = panelLabel(this, "Label3", QCoreApplication::translate("TFrame23", "  Verborgen code is:"),
                             QRect(44, 65, 132, 18));
    const int lefts[4] = {24, 65, 107, 149};
    for (int i = 0; i < 4; ++i) {
        auto *cell = new Cell(QCoreApplication::translate("TFrame23", "verborgen code, plaats %1").arg(i + 1), this);
        cell->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        cell->setGeometry(lefts[i], 106, 34, 23);
        m_cells[i] = cell;
    }
    m_points = new QLabel(this);
    m_points->setObjectName(QStringLiteral("Label4"));
    m_points->setFont(tahomaFont(12));
    m_points->setAlignment(Qt::AlignCenter);
    m_points->setGeometry(4, 86, 210, 17);
    m_points->hide();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_ok->setFont(tahomaFont(15));
    m_ok->setGeometry(81, 141, 51, 22);
}

void TFrame23::setPoints(std::optional<int> points)
{
    m_points->setVisible(points.has_value());
    if (points)
        m_points->setText(QCoreApplication::translate("TFrame23", "Tegenspeler krijgt %1 punten.").arg(*points));
}

void TFrame23::showEvent(QShowEvent *event)
{
    // The panel starts hidden: its labels take their text's size when it first shows,
    // so that its font costs the program's start nothing.
    if (!m_sized) {
        for (QLabel *label : m_labels)
            label->adjustSize();
        m_sized = true;
    }
    QFrame::showEvent(event);
}

void TFrame23::mousePressEvent(QMouseEvent *event)
{
    // Accepting stops Qt from passing the press on to the parent widget.
    event->accept();
}

void TFrame23::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        m_ok->click();
        break;
    default:
        // The base class leaves other keys unaccepted, so they still reach the parent.
        QFrame::keyPressEvent(event);
    }
}
