/*
 * Builds and parses the chat's lines, passing names and messages through one cleaning step both
 * when they are written and when a greeting is read.
 */
#include "chat/chatcodec.h"

#include "net/networktext.h"


namespace ChatCodec {

QString cleanText(const QString &text)
{
    return flattenedNetworkText(text);
}

QString cleanText(const QByteArray &utf8)
{
    // QString::fromUtf8 replaces every invalid sequence with U+FFFD.
    return cleanText(QString::fromUtf8(utf8));
}

std::optional<QByteArray> messageLine(const QString &text)
{
    const QByteArray utf8 = cleanText(text).toUtf8();
    // The limit counts UTF-8 bytes after cleaning, not characters: an "é" takes two.
    if (utf8.isEmpty() || utf8.size() > kMaxLine)
        return std::nullopt;
    return utf8;
}

QByteArray greetingLine(const QString &name)
{
    QString clean = cleanText(name).simplified().left(kMaxName);
    return "KODARIX-CHAT " + QByteArray::number(kVersion) + ' ' + clean.toUtf8();
}

std::optional<Greeting> parseGreeting(const QByteArray &line)
{
    static const QByteArray kPrefix = "KODARIX-CHAT ";
    if (!line.startsWith(kPrefix))
        return std::nullopt;
    const QByteArray rest = line.mid(kPrefix.size());
    const qsizetype space = rest.indexOf(' ');
    bool ok = false;
    // The busy line has the same prefix but "BEZET" is no number, so it yields nothing. A greeting
    // without a name is accepted, with an empty name.
    const int version = rest.left(space < 0 ? rest.size() : space).toInt(&ok);
    if (!ok || version < 1)
        return std::nullopt;
    const QString name = space < 0 ? QString() : cleanText(rest.mid(space + 1)).simplified().left(kMaxName);
    return Greeting{version, name};
}

} // namespace ChatCodec
