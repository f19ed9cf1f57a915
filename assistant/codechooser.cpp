/*
 * Builds a dialog with one button for each colour and collects the clicks in m_code. Each click
 * goes to pick(), which accepts the dialog once the code is complete; the caller then reads
 * code().
 */
#include "assistant/codechooser.h"

#include <QColor>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CodeChooser::CodeChooser(bool letters, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CodeChooser"));
    setWindowTitle(tr("Kies code"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Klik vier kleuren, van links naar rechts."), this));
    auto *grid = new QGridLayout;
    for (int index = 1; index <= kColorCount; ++index) {
        const char letter = colorLetter(index);
        // With colour letters on, each button also shows its letter.
        const QString name = colorName(letter);
        auto *button =
            new QPushButton(letters ? QStringLiteral("%1 (%2)").arg(name, QString(QLatin1Char(letter))) : name, this);
        button->setObjectName(QStringLiteral("Kleur_%1").arg(QLatin1Char(letter)));
        button->setStyleSheet(
            QStringLiteral("background-color: %1; color: black;").arg(QColor::fromRgb(QRgb(colorRgb(letter))).name()));
        // The letter is captured by value, since the loop's variable is gone when the button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, letter] { pick(letter); });
        // Four buttons to a row: index 4 lands in row 0, column 3, and index 5 in row 1, column 0.
        grid->addWidget(button, (index - 1) / 4, (index - 1) % 4);
    }
    layout->addLayout(grid);
    m_chosen = new QLabel(this);
    m_chosen->setObjectName(QStringLiteral("Gekozen"));
    layout->addWidget(m_chosen);
    auto *cancel = new QPushButton(tr("Annuleren"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
}

// The same colour may be picked more than once. Nothing takes a pick back, so after "Annuleren"
// m_code may hold an unfinished code; it is complete only when the dialog was accepted.
void CodeChooser::pick(char letter)
{
    m_code.append(letter);
    m_chosen->setText(tr("Gekozen: %1 van 4").arg(m_code.size()));
    if (m_code.size() == kCodeLength)
        accept();
}
