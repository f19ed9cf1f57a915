/*
 * Draws the board's coloured cells, sets the look of its row labels and handles the text field for
 * a code. A Cell keeps a colour and a letter, repaints when one of them changes, and tells the
 * letter's colour in its accessible name whether or not the letter is shown. CodeLine leaves
 * editing to QLineEdit but takes over the paste key, the middle button and the context menu, so
 * that these three read the clipboard through pasteWithinBound(), which limits the wait for it.
 */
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
#include <QStyle>
#include <QStyleOptionFrame>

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

Cell::Cell(const QString &place, QWidget *parent) : QWidget(parent), m_place(place)
{
    setAccessibleName(QStringLiteral("%1: %2").arg(m_place, colorName(m_letter)));
    // A click can give the cell the focus, but Tab passes it by.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    // Qt no longer clears the background first, so paintEvent() has to cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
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

void Cell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.rect = rect();
    panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    // The style fills a line edit's panel with the Base colour, so this is what gives the cell its
    // colour.
    panel.palette.setColor(QPalette::Base, m_color);
    // The panel is drawn over what the parent painted; the corners stay the board's.
    painter.fillRect(rect(), parentWidget() ? parentWidget()->palette().color(QPalette::Window) : m_color);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QString letter = text();
    if (letter.isEmpty())
        return;
    // Black on light colours, white on dark ones.
    const double light = 0.299 * m_color.red() + 0.587 * m_color.green() + 0.114 * m_color.blue();
    // The weights follow the eye, which sees green as brightest and blue as darkest. Pure yellow
    // gives about 226 and gets a black letter; pure blue gives about 29 and gets a white one.
    painter.setPen(light > 140 ? Qt::black : Qt::white);
    QFont bold = font();
    bold.setBold(true);
    // A cell 20 pixels high gets a letter of 12. At 10 pixels the sum gives 6 and the minimum of 8
    // applies, which also keeps the size above zero, as Qt requires.
    bold.setPixelSize(std::max(8, height() * 3 / 5));
    painter.setFont(bold);
    painter.drawText(rect(), Qt::AlignCenter, letter);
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
