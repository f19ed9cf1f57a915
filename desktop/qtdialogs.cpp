/*
 * Builds each box on the stack, runs it modally and turns its result into the caller's answer. A
 * BoxOnScreen made just before exec() keeps isShowingBox() true while the box is open, and nested
 * boxes add up. waitBox also listens to the Completion, which can close the box without the
 * player.
 */
#include "desktop/qtdialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

void QtDialogs::message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    m_parent);
    const BoxOnScreen onScreen(*this);
    box.exec();
}

Dialogs::Answer QtDialogs::question(const QString &text, QPoint topLeft)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("Dialogs", "Bevestigen"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    // An explicit move keeps the dialog from centring itself over the window.
    box.move(topLeft);
    const BoxOnScreen onScreen(*this);
    // Esc and the close button come back as Cancel and so reach the default case.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool QtDialogs::yesNo(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    // Enter answers No here, where question() takes it as Yes.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    const BoxOnScreen onScreen(*this);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::inputText(const QString &caption, const QString &prompt,
                                            const QString &value, int maxLength)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(value);
    // QInputDialog has no length limit of its own, so it is set on the line edit inside. A longer
    // starting value is cut to it.
    if (auto *edit = dialog.findChild<QLineEdit *>())
        edit->setMaxLength(maxLength);
    const BoxOnScreen onScreen(*this);
    // An accepted empty line is an empty string, not nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void QtDialogs::execDialog(QDialog &dialog)
{
    const BoxOnScreen onScreen(*this);
    dialog.exec();
}

bool QtDialogs::waitBox(const QString &text, const QString &button, Completion &completion)
{
    if (completion.isDone())
        return true;
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text,
                    QMessageBox::NoButton, m_parent);
    box.setObjectName(QStringLiteral("WaitBox"));
    QPushButton *cancel = box.addButton(button, QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    // With the box as context, the connection ends with it: a later finish() does not reach a
    // destroyed box.
    QObject::connect(&completion, &Completion::finished, &box, [&box] { box.done(QDialog::Accepted); });
    const BoxOnScreen onScreen(*this);
    box.exec();
    // The completion decides, not the way the box closed: one that finished as the button was
    // pressed still counts.
    return completion.isDone();
}
