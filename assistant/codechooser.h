#pragma once

#include "rules/code.h"

#include <QDialog>

class QLabel;

// "Kies code": the player clicks four colours, one after another; the dialog closes
// after the fourth.
class CodeChooser : public QDialog
{
    Q_OBJECT

public:
    // letters: each colour's button also shows its letter.
    explicit CodeChooser(bool letters = false, QWidget *parent = nullptr);
    const Code &code() const { return m_code; }

private:
    void pick(char letter);

    Code m_code;
    QLabel *m_chosen = nullptr;
};
