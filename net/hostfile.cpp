/*
 * Keeps the host address in kHostFile, reading and writing it through WorkingFiles.
 */
#include "net/hostfile.h"

#include "files/workingfiles.h"
#include "rules/hostaddress.h"

QString storedHostAddress(const WorkingFiles &files)
{
    const std::optional<QByteArray> bytes = files.readIfReadable(QString::fromLatin1(kHostFile));
    // Without bytes the result is a null string, not an error.
    return bytes ? hostFileAddress(*bytes) : QString();
}

void storeHostAddress(const WorkingFiles &files, const QString &address)
{
    files.writeWhole({{QString::fromLatin1(kHostFile), address.toLatin1()}});
}
