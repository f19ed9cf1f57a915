#include "chat/chatcodec.h"


namespace ChatCodec {

namespace {

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The explicit embeddings, overrides and isolates, and their ends.
bool isBidiControl(char16_t c)
{
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString cleanText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (isLineBreak(c.unicode()))
            clean.append(u' ');
        else if (c.category() != QChar::Other_Control && !isBidiControl(c.unicode()))
            clean.append(c);
    }
    return clean;
}

QString cleanText(const QByteArray &utf8)
{
    // QString::fromUtf8 replaces every invalid sequence with U+FFFD.
    return cleanText(QString::fromUtf8(utf8));
}

std::optional<QByteArray> messageLine(const QString &text)
{
    const QByteArray utf8 = cleanText(text).toUtf8();
    if (utf8.isEmpty() || utf8.size() > kMaxLine)
        return std::nullopt;
    return utf8 + "\r\n";
}

QByteArray greetingLine(const QString &name)
{
    QString clean = cleanText(name).simplified().left(kMaxName);
    return "KODARIX-CHAT " + QByteArray::number(kVersion) + ' ' + clean.toUtf8() + "\r\n";
}

std::optional<Greeting> parseGreeting(const QByteArray &line)
{
    static const QByteArray kPrefix = "KODARIX-CHAT ";
    if (!line.startsWith(kPrefix))
        return std::nullopt;
    const QByteArray rest = line.mid(kPrefix.size());
    const qsizetype space = rest.indexOf(' ');
    bool ok = false;
    const int version = rest.left(space < 0 ? rest.size() : space).toInt(&ok);
    if (!ok || version < 1)
        return std::nullopt;
    const QString name = space < 0 ? QString() : cleanText(rest.mid(space + 1)).simplified().left(kMaxName);
    return Greeting{version, name};
}

} // namespace ChatCodec
