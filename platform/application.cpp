/*
 * Prepares what Qt windows need at startup: fontconfig is initialised on a separate thread, Qt's
 * own texts are loaded in Dutch, and extra fonts are registered if their files exist. A failure in
 * any of these is passed over, and the program goes on without it.
 */
#include "platform/interface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <system_error>

FontConfigurationReader::FontConfigurationReader()
{
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to be had: the font database reads the configuration itself.
    }
}

void FontConfigurationReader::wait()
{
    // Not joinable when the thread could not be started or was already joined, so a repeated call
    // does nothing.
    if (m_thread.joinable())
        m_thread.join();
}

void prepareDutchInterface()
{
    installDutchTranslation();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        addWineFonts(); // windows need fonts; a program without any does not
}

void installDutchTranslation()
{
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    // installTranslator does not take ownership; the application, as parent, deletes the
    // translator. One that failed to load is deleted right away.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

QList<int> addWineFonts()
{
    QList<int> added;
    const QDir wine(QString::fromLatin1(kWineFontFolder));
    // A missing file is skipped, and so is one Qt cannot load, for which the id is -1. The list
    // may therefore be empty.
    for (const char *file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"})
        if (wine.exists(QLatin1String(file)))
            if (const int id = QFontDatabase::addApplicationFont(wine.filePath(QLatin1String(file))); id >= 0)
                added << id;
    return added;
}
