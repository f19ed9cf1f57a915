/*
 * Builds the dialog in which the player puts a code together, and keeps the result in m_code. Each
 * colour button hands its letter to pick, which appends it and accepts the dialog once the code is
 * full; the random button fills in a whole code and accepts at once. Cancelling rejects and leaves
 * the letters clicked so far in m_code, so the code counts only after acceptance. Nothing empties
 * m_code, so one dialog serves one choice.
 */
#include "desktop/codechooser.h"

#include "rules/codefile.h"

#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CodeChooser::CodeChooser(bool letters, QWidget *parent) : CodeChooser(Options{letters, false, std::nullopt}, parent)
{
}

CodeChooser::CodeChooser(const Options &options, QWidget *parent) : QDialog(parent)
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
        auto *button = new QPushButton(
            options.letters ? QStringLiteral("%1 (%2)").arg(name, QString(QLatin1Char(letter))) : name, this);
        button->setObjectName(QStringLiteral("Kleur_%1").arg(QLatin1Char(letter)));
        button->setStyleSheet(
            QStringLiteral("background-color: %1; color: black;").arg(QColor::fromRgb(QRgb(colorRgb(letter))).name()));
        connect(button, &QPushButton::clicked, this, [this, letter] { pick(letter); });
        // Four buttons to a row: index 4 lands in row 0, column 3, and index 5 in row 1, column 0.
        grid->addWidget(button, (index - 1) / 4, (index - 1) % 4);
    }
    layout->addLayout(grid);
    m_chosen = new QLabel(this);
    m_chosen->setObjectName(QStringLiteral("Gekozen"));
    layout->addWidget(m_chosen);
    // This tests whether the option holds a value, not the value: false still gives a box,
    // unchecked.
    if (options.selfScoring) {
        m_selfScoring = new QCheckBox(tr("&Zelf scoren"), this);
        m_selfScoring->setObjectName(QStringLiteral("ZelfScoren"));
        m_selfScoring->setToolTip(tr("Je geeft zelf de pinnen van elke poging; het spel controleert ze."));
        m_selfScoring->setChecked(*options.selfScoring);
        layout->addWidget(m_selfScoring);
    }
    if (options.random) {
        auto *random = new QPushButton(tr("&Willekeurig"), this);
        random->setObjectName(QStringLiteral("Willekeurig"));
        // Enter takes a random code: the player's own is four clicks away.
        random->setDefault(true);
        // The assignment replaces colours already clicked, so the code never mixes both.
        connect(random, &QPushButton::clicked, this, [this] {
            m_code = randomCode();
            accept();
        });
        layout->addWidget(random);
    }
    auto *cancel = new QPushButton(tr("Annuleren"), this);
    cancel->setObjectName(QStringLiteral("Annuleren"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
}

// m_selfScoring stays null when the box was not offered.
bool CodeChooser::selfScoring() const
{
    return m_selfScoring && m_selfScoring->isChecked();
}

// A colour may be clicked repeatedly, and a click cannot be undone. The label names 4 itself, so
// it has to agree with kCodeLength.
void CodeChooser::pick(char letter)
{
    m_code.append(letter);
    m_chosen->setText(tr("Gekozen: %1 van 4").arg(m_code.size()));
    if (m_code.size() == kCodeLength)
        accept();
}
