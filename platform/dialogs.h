#pragma once

#include <QPoint>
#include <QString>

#include <optional>

class QDialog;

// Every modal box the program shows goes through this, so tests can script the answers.
class Dialogs
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // A plain modal message with an OK button.
    virtual void message(const QString &text) = 0;
    // A Yes/No/Cancel confirmation whose top-left corner stands at topLeft; Yes is the
    // default button, Esc and the box's close button answer Cancel.
    virtual Answer question(const QString &text, QPoint topLeft) = 0;
    // A one-line input box; nothing on Cancel.
    virtual std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                             const QString &value, int maxLength) = 0;
    // Shows a dialog of the program modally and returns when it is closed.
    virtual void execDialog(QDialog &dialog) = 0;
};
