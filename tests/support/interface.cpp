#include "interface.h"

#include "app/application.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

void prepareInterface()
{
    installTranslations();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        addWineFonts();
}

QList<int> addWineFonts()
{
    // Qt's first application font makes fontconfig's set of them, where none is yet, by
    // adding a file by a relative name (":/non-existent"), which is then opened in the
    // working directory: a pipe of that name there would hold the test for ever. The set
    // made here first, with a file that is always there and holds no font, leaves nothing
    // to open there.
    if (!FcConfigGetFonts(nullptr, FcSetApplication))
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>("/dev/null"));
    QList<int> added;
    const QDir wine(QString::fromLatin1(kWineFontFolder));
    for (const char *file : kWineFontFiles)
        if (wine.exists(QLatin1String(file)))
            if (const int id = QFontDatabase::addApplicationFont(wine.filePath(QLatin1String(file))); id >= 0)
                added << id;
    return added;
}
