#pragma once

#include <QFrame>

#include <optional>

class Cell;
class QLabel;
class QPushButton;

// The game-over panel: "Spel is afgelopen", the hidden code's four colours and "OK".
class TFrame23 : public QFrame
{
public:
    explicit TFrame23(QWidget *parent = nullptr);

    Cell *codeCell(int position) const { return m_cells[position - 1]; }
    // In a match, the points the round gave the other player; nothing outside one.
    void setPoints(std::optional<int> points);
    QPushButton *okButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent *event) override;
    // Presses on the panel are its own: they are not the board's background.
    void mousePressEvent(QMouseEvent *event) override;
    // Enter and Escape close it, as they would a box; Space is its button's own.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_labels[3] = {};
    QLabel *m_points = nullptr;
    bool m_sized = false;
    Cell *m_cells[4] = {};
    QPushButton *m_ok = nullptr;
};
