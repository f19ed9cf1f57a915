#include "app/application.h"

#include "app/deferredicons.h"
#include "version.h"

#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSemaphore>
#include <QThreadPool>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace {

// A few painting threads serve our small windows; they start within microseconds.
constexpr int kPaintingThreads = 4;
constexpr int kPaintingThreadsStartMs = 1000;

// The system's font configuration, with the Wine project's fonts among its application
// fonts where they are installed: Qt's font database, read after this, takes them as it
// takes the system's.
void readFontConfiguration()
{
    FcInit();
    for (const char *file : kWineFontFiles) {
        const std::string path = std::string(kWineFontFolder) + '/' + file;
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(path.c_str()));
    }
}

// The font configuration is read on a thread of its own, joined before the first font is
// used, or the font database would read it again rather than wait; without a thread to be
// had, here and now.
std::thread startReadingFontConfiguration()
{
    try {
        return std::thread(readFontConfiguration);
    } catch (const std::system_error &) {
        readFontConfiguration();
        return {};
    }
}

} // namespace

void keepPaintingThreads()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::min(pool->maxThreadCount(), kPaintingThreads));
    pool->setExpiryTimeout(-1);
    // Each holds its thread until all have started, so that each makes a thread of its
    // own; one that cannot start at once is not waited for, nor one whose thread the
    // system refused.
    auto running = std::make_shared<QSemaphore>();
    auto hold = std::make_shared<QSemaphore>();
    int started = 0;
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        started += pool->tryStart([running, hold] {
            running->release();
            hold->acquire();
        });
    (void)running->tryAcquire(started, kPaintingThreadsStartMs);
    hold->release(started);
}

std::unique_ptr<QApplication> startApplication(int &argc, char **argv, const QString &name,
                                               const QString &desktopFileName)
{
    // Drawing through X's shared memory takes a new descriptor for each segment, and with
    // none left the X connection waits for ever. Our windows are small: plain image
    // transfers cost nothing worth that risk.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    std::thread fontConfiguration = startReadingFontConfiguration();
    auto app = std::make_unique<QApplication>(argc, argv);
    if (fontConfiguration.joinable())
        fontConfiguration.join();
    QApplication::setApplicationName(name);
    QApplication::setOrganizationName(QStringLiteral("Kodarix"));
    QApplication::setApplicationVersion(QStringLiteral(KODARIX_VERSION));
    QGuiApplication::setDesktopFileName(desktopFileName);
    QApplication::setStyle(new DeferredIconStyle);
    installTranslations();
    keepPaintingThreads();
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
