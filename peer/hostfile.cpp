/*
 * Keeps the last address in a Latin-1 file and splits an address into host and port.
 */
#include "peer/hostfile.h"

#include "platform/error.h"
#include "platform/fileio.h"

namespace {
const QString kHostFile = QStringLiteral("host.txt");
}

QString readHostFile()
{
    try {
        QByteArray bytes = readFileBytes(kHostFile, 64 * 1024);
        const qsizetype end = bytes.indexOf('\n');
        if (end >= 0) {
            // The CR goes only together with its LF; a file without an LF is taken whole.
            bytes.truncate(end);
            if (bytes.endsWith('\r'))
                bytes.chop(1);
        }
        return QString::fromLatin1(bytes);
    } catch (const GameError &) {
        return {};
    }
}

void writeHostFile(const QString &address)
{
    try {
        writeFilesWhole({{kHostFile, address.toLatin1()}});
    } catch (const GameError &) {
        // Only a convenience for the next time.
    }
}

HostPort parseHostAddress(const QString &address)
{
    HostPort result;
    // The last colon splits: "pc:1300" gives host "pc" and port 1300.
    const qsizetype colon = address.lastIndexOf(u':');
    if (colon < 0) {
        result.host = address;
        return result;
    }
    result.host = address.left(colon);
    bool ok = false;
    const uint port = address.mid(colon + 1).toUInt(&ok);
    // Both "pc:" and "pc:70000" end here. The host is filled in all the same and the port keeps
    // its 1200, so callers must look at error first.
    if (!ok || port < 1 || port > 65535)
        result.error = QStringLiteral("Ongeldig poortnummer: %1").arg(address.mid(colon + 1));
    else
        result.port = quint16(port);
    return result;
}
