/*
 * Puts the modal boxes on screen as Qt widgets over one shared parent window.
 */
#pragma once

#include "desktop/dialogs.h"

#include <QPointer>
#include <QWidget>

// Dialogs on QMessageBox and QInputDialog.
class QtDialogs : public Dialogs
{
public:
    void setParentWindow(QWidget *parent) { m_parent = parent; }

    void message(const QString &text) override;
    Answer question(const QString &text, QPoint topLeft) override;
    bool yesNo(const QString &text) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &value, int maxLength) override;
    bool waitBox(const QString &text, const QString &button, Completion &completion) override;
    void execDialog(QDialog &dialog) override;

private:
    // Turns null by itself when the window is destroyed; a box shown then, or before
    // setParentWindow(), simply has no parent.
    QPointer<QWidget> m_parent;
};
