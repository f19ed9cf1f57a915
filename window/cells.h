#pragma once

#include <QClipboard>
#include <QColor>
#include <QFont>
#include <QLineEdit>

#include <chrono>

class QLabel;

// Display colour of a colour letter or '-' (black). Any other character is shown as
// black too, the look of an empty position.
QColor getColor(char letter);

// Display colour of a score peg: 'r' red, 'w' white, anything else black.
QColor pegColor(char peg);

// A board cell: a place of the board that shows what it holds by its colour, a round peg
// of that colour on the board (its centre pixel is the colour itself), or a hole where it
// holds none. A guess place takes a peg as large as the cell allows, a score place a small
// one; neither is drawn into the cell's edge, so that the board shows around it. For
// players who tell colours apart with difficulty it can also show its letter. It takes the
// focus by the mouse only, and takes every mouse event it gets.
class Cell : public QWidget
{
public:
    enum class Kind { Guess, Score };

    // place names the cell for a screen reader ("rij 3, plaats 2"); its accessible name
    // adds what it holds ("rij 3, plaats 2: geel").
    explicit Cell(const QString &place, QWidget *parent = nullptr, Kind kind = Kind::Guess);

    Kind kind() const { return m_kind; }
    QColor color() const { return m_color; }
    // The colour, and the letter it stands for ('-' for none).
    void setContent(const QColor &color, char letter);
    void setShowsLetter(bool shows);
    // The letter on show: none unless letters are shown and the cell holds a colour.
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_place;
    Kind m_kind;
    QColor m_color = Qt::black;
    char m_letter = '-';
    bool m_showsLetter = false;
};

// The colour of the board's wood, under the cells of the board and of the game-over panel.
QColor boardColor();

// The board's surface: the wood under the row labels and the cells, with a groove between
// the guess places and the score places, and a margin clear of the window's edges. It is
// drawn around the cells wherever they stand; they draw their own holes and pegs on it.
class PegBoard : public QWidget
{
public:
    using QWidget::QWidget;

    // What the wood leaves clear at the window's edges, in pixels.
    static constexpr int kMargin = 2;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Tahoma where installed (the Wine project's has its metrics), a close sans-serif otherwise.
QFont tahomaFont(int pixelSize);

// Row label looks: normal 10 points in the window-text colour, highlighted 16 points red.
void setRowLabelLook(QLabel *label, bool highlighted, const QColor &windowText);
bool isRowLabelHighlighted(const QLabel *label);

// The code line: unlike a plain line edit it does not select its text when the focus
// arrives by Tab, and it waits for the clipboard's owner at most kClipboardBoundMs, by
// every way of pasting: Ctrl+V, the middle button, its menu, "Plakken" and a cell click.
class CodeLine : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

    static constexpr std::chrono::milliseconds kClipboardBoundMs{1000};

    // Pastes as QLineEdit::paste() does; false when the owner did not answer in time,
    // and nothing was pasted.
    bool pasteWithinBound(QClipboard::Mode mode = QClipboard::Clipboard);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
