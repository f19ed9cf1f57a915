#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Leesmij": the read-me shown by the game itself, read-only, for a desktop without a
// program that opens it. It is not modal: the game goes on beside it.
class ReadmeWindow : public QDialog
{
public:
    // The file's text; a file that cannot be read shows why.
    explicit ReadmeWindow(const QString &path, QWidget *parent = nullptr);

    QString text() const;

private:
    QPlainTextEdit *m_text = nullptr;
};
