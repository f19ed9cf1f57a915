/*
 * Reads a port number, refusing text that is no number before narrowing.
 */
#include "rules/ports.h"

std::optional<quint16> portNumber(const QString &text)
{
    bool ok = false;
    const uint port = text.toUInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return quint16(port);
}
