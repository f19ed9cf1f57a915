#include "lan/lanplayers.h"

namespace {

bool shownByNumber(char16_t c)
{
    return (c >= 0x80 && c <= 0x9f) || c == 0x2028 || c == 0x2029 || (c >= 0x202a && c <= 0x202e)
           || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString visibleText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20)
            shown.append(QChar(0x2400 + u));
        else if (u == 0x7f)
            shown.append(QChar(0x2421));
        else if (shownByNumber(u))
            shown.append(QStringLiteral("<U+%1>").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper());
        else
            shown.append(c);
    }
    return shown;
}
