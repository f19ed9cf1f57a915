#include "window/cells.h"

#include "desktop/clipboardtext.h"
#include "rules/code.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

QColor getColor(char letter)
{
    return QColor::fromRgb(QRgb(colorRgb(letter)));
}

QColor pegColor(char peg)
{
    // A red or white peg shows the colour of the letter of the same name.
    return peg == 'r' || peg == 'w' ? getColor(peg) : getColor('-');
}

Cell::Cell(const QString &place, QWidget *parent, Kind kind) : QWidget(parent), m_place(place), m_kind(kind)
{
    setAccessibleName(QStringLiteral("%1: %2").arg(m_place, colorName(m_letter)));
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_NoMousePropagation);
}

void Cell::setContent(const QColor &color, char letter)
{
    if (color == m_color && letter == m_letter)
        return;
    // Compared before m_letter is overwritten below; a change of colour alone leaves the name as
    // it is.
    if (letter != m_letter)
        setAccessibleName(QStringLiteral("%1: %2").arg(m_place, colorName(letter)));
    m_color = color;
    m_letter = letter;
    update();
}

void Cell::setShowsLetter(bool shows)
{
    if (shows == m_showsLetter)
        return;
    m_showsLetter = shows;
    update();
}

QString Cell::text() const
{
    // The letter '-' stands for an empty cell and is never shown.
    return m_showsLetter && m_letter != '-' ? QString(QLatin1Char(m_letter)) : QString();
}

namespace {

// The dark of a hole in the wood: no peg's colour, and not black.
constexpr QRgb kHoleRgb = 0x4a321c;

// A round peg standing on the board: its shadow below, its body in the colour, which holds
// to well past its centre before its rim darkens, and a shine up and to the left.
void paintPeg(QPainter &painter, QPointF centre, qreal radius, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 80));
    painter.drawEllipse(centre + QPointF(radius * 0.08, radius * 0.14), radius, radius);
    QRadialGradient body(centre, radius);
    body.setColorAt(0, color);
    body.setColorAt(0.6, color);
    body.setColorAt(1, color.darker(150));
    painter.setBrush(body);
    painter.drawEllipse(centre, radius, radius);
    const QPointF shineCentre = centre - QPointF(radius * 0.38, radius * 0.42);
    QRadialGradient shine(shineCentre, radius * 0.4);
    shine.setColorAt(0, QColor(255, 255, 255, 170));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(shine);
    painter.drawEllipse(shineCentre, radius * 0.4, radius * 0.4);
}

// A hole in the board: small and dark, its far rim catching the light.
void paintHole(QPainter &painter, QPointF centre, qreal radius)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 246, 226, 150));
    painter.drawEllipse(centre + QPointF(radius * 0.14, radius * 0.2), radius, radius);
    painter.setBrush(QColor::fromRgb(kHoleRgb));
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

void Cell::paintEvent(QPaintEvent *)
{
    // Only the peg or the hole is drawn: the board shows around it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal room = std::min(width(), height()) / 2.0;
    const bool guess = m_kind == Kind::Guess;
    const qreal pegRadius = room * (guess ? 0.8 : 0.56);
    if (m_color == getColor('-'))
        paintHole(painter, centre, room * (guess ? 0.44 : 0.3));
    else
        paintPeg(painter, centre, pegRadius, m_color);

    const QString letter = text();
    if (letter.isEmpty())
        return;
    // Black on light colours, white on dark ones.
    const double light = 0.299 * m_color.red() + 0.587 * m_color.green() + 0.114 * m_color.blue();
    painter.setPen(light > 140 ? Qt::black : Qt::white);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(std::max(8, std::min(height() * 3 / 5, int(pegRadius * 1.6))));
    painter.setFont(bold);
    painter.drawText(rect(), Qt::AlignCenter, letter);
}

QColor boardColor()
{
    return QColor(0xdc, 0xb9, 0x84);
}

void PegBoard::paintEvent(QPaintEvent *)
{
    QRect guessArea;
    QRect scoreArea;
    for (QObject *child : children())
        if (const auto *cell = dynamic_cast<const Cell *>(child))
            (cell->kind() == Cell::Kind::Guess ? guessArea : scoreArea) |= cell->geometry();
    if (guessArea.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // From just above the first row to the window's foot, from edge to edge, but for the margin.
    const QRectF wood = QRectF(rect()).adjusted(kMargin, guessArea.top() - 4, -kMargin, -kMargin);
    QLinearGradient grain(wood.topLeft(), wood.bottomLeft());
    grain.setColorAt(0, boardColor().lighter(106));
    grain.setColorAt(1, boardColor().darker(104));
    painter.setPen(QPen(boardColor().darker(160), 1));
    painter.setBrush(grain);
    painter.drawRoundedRect(wood.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(QPen(QColor(255, 255, 255, 110), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(wood.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    if (scoreArea.isEmpty())
        return;
    // The groove between the guess places and the score places.
    const qreal groove = (guessArea.right() + 1 + scoreArea.left()) / 2.0;
    const qreal top = wood.top() + 6;
    const qreal bottom = std::max(guessArea.bottom(), scoreArea.bottom()) + 4.0;
    painter.setPen(QPen(boardColor().darker(150), 1));
    painter.drawLine(QPointF(groove - 0.5, top), QPointF(groove - 0.5, bottom));
    painter.setPen(QPen(boardColor().lighter(118), 1));
    painter.drawLine(QPointF(groove + 0.5, top), QPointF(groove + 0.5, bottom));
}

QFont tahomaFont(int pixelSize)
{
    QFont font;
    // Liberation Sans has Arial's metrics, close to Tahoma's; DejaVu Sans is wider.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    // Counts when none of the named families is installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

// Sets font and colour only where they differ, which spares the label needless updates when the
// same look is set again. The size is adjusted last, as it depends on the font.
void setRowLabelLook(QLabel *label, bool highlighted, const QColor &windowText)
{
    QFont font = label->font();
    font.setPointSize(highlighted ? 16 : 10);
    const QColor color = highlighted ? QColor(255, 0, 0) : windowText;
    bool changed = false;
    if (label->font() != font) {
        label->setFont(font);
        changed = true;
    }
    if (label->palette().color(QPalette::WindowText) != color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
        changed = true;
    }
    if (changed)
        label->adjustSize();
}

bool isRowLabelHighlighted(const QLabel *label)
{
    // The look itself is the only record of the highlight: these two values must stay equal to
    // those in setRowLabelLook().
    return label->font().pointSize() == 16
           && label->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
}

void CodeLine::focusInEvent(QFocusEvent *event)
{
    // QLineEdit selects all its text when Tab brings the focus, and the next key would then
    // replace the code. The base class has to go first, or the selection would come after
    // deselect().
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        deselect();
}

bool CodeLine::pasteWithinBound(QClipboard::Mode mode)
{
    const ClipboardText clipboard = readClipboard(mode, kClipboardBoundMs);
    // insert() replaces the selection, even by an empty text. With neither text nor selection
    // there is nothing to do.
    if (!clipboard.text.isEmpty() || hasSelectedText())
        insert(clipboard.text);
    return clipboard.answered;
}

void CodeLine::keyPressEvent(QKeyEvent *event)
{
    // matches() covers each key the platform has for pasting. A read-only field leaves the key to
    // QLineEdit.
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        pasteWithinBound();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CodeLine::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
        // Without a selection the text is inserted and replaces nothing.
        deselect();
        pasteWithinBound(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// The line edit's own menu, but for "Plakken", which is enabled without reading the
// clipboard first (QLineEdit's own menu reads it to decide) and pastes within the bound.
void CodeLine::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    // popup() below returns while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own texts, in Qt's translation.
    const auto caption = [](const char *source, QKeySequence::StandardKey key) {
        // The lookup goes by QLineEdit's context and the exact source text; a changed caption
        // would no longer find its translation.
        const QString text = QCoreApplication::translate("QLineEdit", source);
        // A menu shows what follows the tab in its shortcut column. UnknownKey marks an entry
        // without a shortcut.
        return key == QKeySequence::UnknownKey ? text
                                               : text + u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    const bool editable = !isReadOnly();
    // Whether an entry is enabled is decided once, as the menu opens.
    menu->addAction(caption("&Undo", QKeySequence::Undo), this, &QLineEdit::undo)->setEnabled(editable && isUndoAvailable());
    menu->addAction(caption("&Redo", QKeySequence::Redo), this, &QLineEdit::redo)->setEnabled(editable && isRedoAvailable());
    menu->addSeparator();
    menu->addAction(caption("Cu&t", QKeySequence::Cut), this, &QLineEdit::cut)->setEnabled(editable && hasSelectedText());
    menu->addAction(caption("&Copy", QKeySequence::Copy), this, &QLineEdit::copy)->setEnabled(hasSelectedText());
    menu->addAction(caption("&Paste", QKeySequence::Paste), this, [this] { pasteWithinBound(); })->setEnabled(editable);
    // With a selection, del() removes just that, so the entry is off without one.
    menu->addAction(caption("Delete", QKeySequence::UnknownKey), this, &QLineEdit::del)
        ->setEnabled(editable && hasSelectedText());
    menu->addSeparator();
    menu->addAction(caption("Select All", QKeySequence::SelectAll), this, &QLineEdit::selectAll)
        ->setEnabled(!text().isEmpty());
    menu->popup(event->globalPos());
}
