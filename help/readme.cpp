/*
 * Tries two paths relative to the program's folder, in order, and returns the first that is a
 * file.
 */
#include "help/readme.h"

#include "version.h"

#include <QDir>
#include <QFileInfo>

QString installedReadme(const QString &programDirectory)
{
    const QDir program(programDirectory);
    for (const QString &relative : {QStringLiteral(KODARIX_DOC_FROM_BIN "/readme.txt"), QStringLiteral("../data/readme.txt")}) {
        const QFileInfo readme(program, relative);
        // A folder of that name does not count.
        if (readme.isFile())
            return readme.absoluteFilePath();
    }
    return {};
}
