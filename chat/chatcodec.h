#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The chat's lines on the wire: UTF-8 text, each line ended by CR LF and at most
// kMaxLine bytes before it. The first line of each side is its greeting,
// "KODARIX-CHAT <version> <name>"; every later line is one message, exactly as typed.
// A copy that already has a partner answers a newcomer with the busy line and closes.
namespace ChatCodec {

inline constexpr int kVersion = 1;
inline constexpr int kMaxLine = 4096;
inline constexpr int kMaxName = 64;
inline constexpr const char *kBusyLine = "KODARIX-CHAT BEZET";

// Text as it may be shown, on one line and in its own direction: invalid UTF-8 becomes
// replacement characters, every kind of line break (U+2028 and U+2029 among them) a
// space, and the other control characters are dropped, tabs and the bidi embeddings,
// overrides and isolates among them, so that no text reaches past its own run.
QString cleanText(const QByteArray &utf8);
QString cleanText(const QString &text);

// A message as it goes on the wire, before its CR LF; nothing when it is empty after
// cleaning or longer than kMaxLine bytes.
std::optional<QByteArray> messageLine(const QString &text);

struct Greeting
{
    int version = kVersion;
    QString name;
};
// The greeting, before its CR LF.
QByteArray greetingLine(const QString &name);
// Nothing when the line is no greeting.
std::optional<Greeting> parseGreeting(const QByteArray &line);

} // namespace ChatCodec
