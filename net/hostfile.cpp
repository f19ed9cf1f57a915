/*
 * Keeps the host address as Latin-1 bytes through WorkingFiles, and reads back only what stands
 * before the first LF.
 */
#include "net/hostfile.h"

#include "files/workingfiles.h"

QString hostFileAddress(const QByteArray &bytes)
{
    QByteArray line = bytes;
    const qsizetype end = line.indexOf('\n');
    if (end >= 0) {
        line.truncate(end);
        // Only a CR before an LF goes; without an LF the bytes stay whole.
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return QString::fromLatin1(line);
}

QString storedHostAddress(const WorkingFiles &files)
{
    const std::optional<QByteArray> bytes = files.readIfReadable(QString::fromLatin1(kHostFile));
    return bytes ? hostFileAddress(*bytes) : QString();
}

void storeHostAddress(const WorkingFiles &files, const QString &address)
{
    files.writeWhole({{QString::fromLatin1(kHostFile), address.toLatin1()}});
}
