/*
 * Passes outgoing lines on unchanged and sorts incoming ones by first character and role.
 */
#include "rules/gamewire.h"

namespace GameWire {

QByteArray tryLine(const QByteArray &codeLine)
{
    return codeLine;
}

QByteArray hiddenCodeLine(const Code &code)
{
    return code;
}

Received read(const QByteArray &line, bool codeMaker)
{
    if (line.isEmpty())
        return {};
    // For the code breaker "!grby" falls through and becomes the hidden code "!grb".
    if (line.front() == '!' && codeMaker)
        return {Received::Kind::Try, line};
    return {Received::Kind::HiddenCode, makeCode(line)};
}

} // namespace GameWire
