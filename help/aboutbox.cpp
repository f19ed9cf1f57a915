/*
 * Builds a small dialog with the program's icon, version and licence lines, laid out at fixed
 * pixel positions without a layout. The constructor sets the window and its font first, then adds
 * a sunken panel with the texts and an OK button below it. That order matters: the labels inherit
 * the font and are measured once, when they are made. Qt's parent ownership frees the children
 * with the dialog.
 */
#include "help/aboutbox.h"

#include "version.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// The position is relative to parent, which owns the label. adjustSize() fits it to its text in
// the font it has at this moment.
QLabel *aboutLabel(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QCoreApplication::translate("TAboutBox", "About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(298, 213);
    QFont font = this->font();
    // "MS Sans Serif" holds glyphs for one size only: on a screen that scales, they would
    // be drawn at that size with the scaled spacing, as "K o d a r i x".
    QStringList families{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    // Families are tried in order, so this one comes first at a ratio of exactly 1.0; at 1.25 the
    // list starts with Liberation Sans.
    if (devicePixelRatioF() == 1.0)
        families.prepend(QStringLiteral("MS Sans Serif"));
    font.setFamilies(families);
    // A size in pixels keeps the text in step with the pixel coordinates below, whatever the
    // screen's DPI.
    font.setPixelSize(11);
    setFont(font);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(8, 8, 281, 161);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);

    auto *icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setGeometry(8, 8, 65, 57);
    // Stretches the picture to the label's 65 by 57 pixels, without keeping its proportions.
    icon->setScaledContents(true);
    icon->setPixmap(QPixmap(QStringLiteral(":/icons/kodarix-32.png")));

    aboutLabel(panel, "ProductName", QStringLiteral("Kodarix"), 88, 16);
    aboutLabel(panel, "Version",
               QCoreApplication::translate("TAboutBox", "Versie %1 beta").arg(QStringLiteral(KODARIX_VERSION)), 88, 35);
    QLabel *copyright =
        aboutLabel(panel, "Copyright",
                   QCoreApplication::translate("TAboutBox", "Copyright \u00a9 2026 de makers van Kodarix"), 8, 80);
    // Replaces the measured width: from 8 the label now ends at 278, inside the panel's 281.
    copyright->setFixedWidth(270);
    auto *comments =
        new QLabel(QCoreApplication::translate("TAboutBox", "Vrije software onder de GNU GPL, versie 3 of later.\n"
                                                            "Vragen en opmerkingen: zie het Leesmij-bestand."),
                   panel);
    comments->setObjectName(QStringLiteral("Comments"));
    comments->setWordWrap(true);
    comments->setGeometry(8, 102, 265, 52);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // The panel ends at 8 + 161 = 169, so the button starts 11 pixels below it and ends at 205 of
    // the 213.
    ok->setGeometry(111, 180, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
