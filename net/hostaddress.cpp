/*
 * Turns typed address text into a HostPort and back. A bad port or stray text after a bracket
 * throws nothing but is put in error, so error has to be checked first.
 */
#include "net/hostaddress.h"

#include <QCoreApplication>

namespace {

void setPort(HostPort &result, const QString &text)
{
    if (const std::optional<quint16> port = portNumber(text))
        result.port = *port;
    else
        result.error = QCoreApplication::translate("Rules", "Ongeldig poortnummer: %1").arg(text);
}

} // namespace

HostPort parseHostAddress(const QString &address, quint16 defaultPort)
{
    HostPort result;
    result.port = defaultPort;
    // "[::1]:1201" has its bracket at index 4: the host is "::1" and the rest ":1201". Without a
    // closing bracket the colon rules below decide.
    if (address.startsWith(u'[')) {
        const qsizetype close = address.indexOf(u']');
        if (close > 0) {
            result.host = address.mid(1, close - 1);
            const QString rest = address.mid(close + 1);
            if (rest.startsWith(u':'))
                setPort(result, rest.mid(1));
            else if (!rest.isEmpty())
                result.error = QCoreApplication::translate("Rules", "Ongeldig adres: %1").arg(address);
            return result;
        }
    }
    const qsizetype colon = address.lastIndexOf(u':');
    // Two colons or more without brackets: an IPv6 address without a port.
    if (colon < 0 || address.indexOf(u':') != colon) {
        result.host = address;
        return result;
    }
    result.host = address.left(colon);
    // A rejected port leaves defaultPort in place beside the error.
    setPort(result, address.mid(colon + 1));
    return result;
}

QString hostAddressText(const QString &host, quint16 port)
{
    // Unbracketed, the port would read as one more group of the IPv6 address.
    if (host.contains(u':'))
        return QStringLiteral("[%1]:%2").arg(host).arg(port);
    return QStringLiteral("%1:%2").arg(host).arg(port);
}
