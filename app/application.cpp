#include "app/application.h"

#include "version.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace {

// Reads the font configuration on a thread of its own; joined before the first font is
// used, or the font database would read it again rather than wait.
std::thread readFontConfiguration()
{
    try {
        return std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        return {}; // no thread to be had: the font database reads the configuration itself
    }
}

} // namespace

std::unique_ptr<QApplication> startApplication(int &argc, char **argv, const QString &name)
{
    // Drawing through X's shared memory takes a new descriptor for each segment, and with
    // none left the X connection waits for ever. Our windows are small: plain image
    // transfers cost nothing worth that risk.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    std::thread fontConfiguration = readFontConfiguration();
    auto app = std::make_unique<QApplication>(argc, argv);
    if (fontConfiguration.joinable())
        fontConfiguration.join();
    QApplication::setApplicationName(name);
    QApplication::setOrganizationName(QStringLiteral("Kodarix"));
    QApplication::setApplicationVersion(QStringLiteral(KODARIX_VERSION));
    prepareInterface();
    return app;
}

namespace {

QString translationFile(const QString &language)
{
    return QStringLiteral(":/i18n/kodarix_%1.qm").arg(language);
}

} // namespace

QString preferredLanguage()
{
    for (const QString &uiLanguage : QLocale::system().uiLanguages()) {
        const QString language = uiLanguage.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (language == QLatin1String(kSourceLanguage) || QFile::exists(translationFile(language)))
            return language;
    }
    return QString::fromLatin1(kSourceLanguage);
}

QLocale interfaceLocale(const QString &language)
{
    return QLocale(language);
}

void prepareInterface()
{
    installTranslations();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        addWineFonts(); // windows need fonts; a program without any does not
}

void installTranslations(const QString &language)
{
    QLocale::setDefault(interfaceLocale(language));
    const auto install = [](const QString &file, const QString &folder) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(file, folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    };
    if (language != QLatin1String(kSourceLanguage))
        install(translationFile(language), {});
    install(QStringLiteral("qtbase_%1").arg(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QList<int> addWineFonts()
{
    // Qt's first application font makes fontconfig's set of them, where none is yet, by
    // adding a file by a relative name (":/non-existent"), which is then opened in the
    // working directory: a pipe of that name there would hold the start for ever. The
    // set made here first, with a file that is always there and holds no font, leaves
    // nothing to open there.
    if (!FcConfigGetFonts(nullptr, FcSetApplication))
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>("/dev/null"));
    QList<int> added;
    const QDir wine(QString::fromLatin1(kWineFontFolder));
    for (const char *file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"})
        if (wine.exists(QLatin1String(file)))
            if (const int id = QFontDatabase::addApplicationFont(wine.filePath(QLatin1String(file))); id >= 0)
                added << id;
    return added;
}
