#pragma once

#include "rules/code.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;

// "Kies code": the player clicks four colours, one after another; the dialog closes
// after the fourth. It can also offer "Willekeurig", a random code in one step, and a
// choice of the player's own beside it.
class CodeChooser : public QDialog
{
    Q_OBJECT

public:
    struct Options
    {
        bool letters = false; // each colour's button also shows its letter
        bool random = false;  // "Willekeurig": a random code
        // "Zelf scoren", checked or not; none: not offered.
        std::optional<bool> selfScoring;
    };

    explicit CodeChooser(bool letters = false, QWidget *parent = nullptr);
    CodeChooser(const Options &options, QWidget *parent = nullptr);
    const Code &code() const { return m_code; }
    // Whether "Zelf scoren" is checked; false where it is not offered.
    bool selfScoring() const;

private:
    void pick(char letter);

    Code m_code;
    QLabel *m_chosen = nullptr;
    QCheckBox *m_selfScoring = nullptr;
};
