/*
 * Finds the read-me by trying the candidate names in two folders relative to the program.
 */
#include "help/readme.h"

#include "version.h"

#include <QDir>
#include <QFileInfo>

QString installedReadme(const QString &programDirectory, const QLocale &locale)
{
    const QDir program(programDirectory);
    QStringList names;
    if (locale.language() != QLocale::Dutch)
        names << QStringLiteral("readme.%1.txt").arg(QLocale::languageToCode(locale.language()));
    names << QStringLiteral("readme.txt");
    // Names are the outer loop: a translated read-me in the second folder wins over the Dutch one
    // in the first.
    for (const QString &name : std::as_const(names)) {
        for (const QString &folder : {QStringLiteral(KODARIX_DOC_FROM_BIN), QStringLiteral("../data")}) {
            const QFileInfo readme(program, folder + u'/' + name);
            if (readme.isFile())
                return readme.absoluteFilePath();
        }
    }
    return {};
}
