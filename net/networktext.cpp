/*
 * Sorts UTF-16 units into classes, from which a text is flattened to one line.
 */
#include "net/networktext.h"

NetworkCharacter networkCharacter(char16_t c)
{
    // Tested before the category, because CR, LF, VT, FF and NEL are control characters too and
    // would be dropped instead of becoming a space.
    if (c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029)
        return NetworkCharacter::LineBreak;
    if (QChar(c).category() == QChar::Other_Control)
        return NetworkCharacter::Control;
    if ((c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069))
        return NetworkCharacter::Direction;
    return NetworkCharacter::Plain;
}

QString flattenedNetworkText(const QString &text)
{
    QString flat;
    flat.reserve(text.size());
    for (const QChar c : text) {
        switch (networkCharacter(c.unicode())) {
        case NetworkCharacter::Plain:
            flat.append(c);
            break;
        case NetworkCharacter::LineBreak:
            // Each break gives a space of its own, so CR LF becomes two.
            flat.append(u' ');
            break;
        case NetworkCharacter::Control:
        case NetworkCharacter::Direction:
            break;
        }
    }
    return flat;
}
