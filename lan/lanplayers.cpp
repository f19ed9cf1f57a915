/*
 * Turns text into a displayable line one UTF-16 unit at a time: networkCharacter decides what
 * stays, the unit's value what replaces the rest.
 */
#include "lan/lanplayers.h"

#include "net/networktext.h"

QString visibleText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A tab (0x09) that is not Plain becomes U+2409.
        if (networkCharacter(u) == NetworkCharacter::Plain)
            shown.append(c);
        else if (u < 0x20)
            shown.append(QChar(0x2400 + u)); // its control picture
        else if (u == 0x7f)
            shown.append(QChar(0x2421));
        else
            shown.append(QStringLiteral("<U+%1>").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper());
    }
    return shown;
}
