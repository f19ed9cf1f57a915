#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>

class QLabel;

// Display colour of a colour letter or '-' (black). Any other character is shown as
// black too, the look of an empty position.
QColor getColor(char letter);

// Display colour of a score peg: 'r' red, 'w' white, anything else black.
QColor pegColor(char peg);

// A board cell: a sunken box that shows what it holds by its colour, with the look of
// an empty line edit and none of its weight. It takes the focus by the mouse only, and
// takes every mouse event it gets.
class Cell : public QWidget
{
public:
    explicit Cell(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // A cell shows no text.
    QString text() const { return {}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::black;
};

// A board cell shows its content only as its background colour.
void setCellColor(Cell *cell, const QColor &color);
QColor cellColor(const Cell *cell);

// Tahoma where installed, a close sans-serif otherwise.
QFont tahomaFont(int pixelSize);

// Row label looks: normal 10 points in the window-text colour, highlighted 16 points red.
void setRowLabelLook(QLabel *label, bool highlighted, const QColor &windowText);
bool isRowLabelHighlighted(const QLabel *label);

// The code line: unlike a plain line edit it does not select its text when the focus
// arrives by Tab.
class CodeLine : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override;
};
