#include "window/startup.h"

#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/programoptions.h"
#include "platform/unixsignals.h"
#include "router/portmapping.h"
#include "platform/windowwatch.h"
#include "rules/gameerror.h"
#include "version.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>
#include <QStandardPaths>

namespace {

QString usage(const QString &program)
{
    return QCoreApplication::translate("Options",
                                       "Usage: %1 [--port N] [--bind ADDRESS] [--open-port] [--user-data]\n"
                                       "Kodarix %2: a two-player code-breaking game.\n\n"
                                       "Options:\n"
                                       "  -h, --help        Show this help and exit.\n"
                                       "  --port N          Listen for the other player on TCP port N "
                                       "(1 to 65535, default %3).\n"
                                       "  --bind ADDRESS    Listen on this address only (default: every "
                                       "address).\n"
                                       "  --open-port       Ask the router (UPnP or NAT-PMP) to forward the port while\n"
                                       "                    listening, for this run: anyone who knows the address can\n"
                                       "                    then connect from the internet.\n"
                                       "  --user-data       Keep the game's files (code, host.txt, the saved game) in\n"
                                       "                    $XDG_DATA_HOME/kodarix instead of the current directory.\n")
        .arg(program, QStringLiteral(KODARIX_VERSION)).arg(kGamePort);
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine result;
    ProgramOptions options(arguments, usage);
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("N"));
    const QCommandLineOption bind(QStringLiteral("bind"), QString(), QStringLiteral("ADDRESS"));
    const QCommandLineOption userData(QStringLiteral("user-data"), QString());
    const QCommandLineOption openPort(QStringLiteral("open-port"), QString());
    for (const QCommandLineOption &option : {port, bind, userData, openPort})
        options.add(option);
    std::optional<quint16> portNumber;
    if (!options.parse() || !options.readPort(port, portNumber)) {
        result.run = false;
        result.exitCode = options.exitCode();
        result.output = options.output();
        return result;
    }
    result.peer.port = portNumber.value_or(kGamePort);
    result.peer.bindAddress = options.value(bind);
    result.userData = options.isSet(userData);
    result.openPort = options.isSet(openPort);
    return result;
}

QString userDataFolder()
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                               .filePath(QStringLiteral("kodarix"));
    return QDir().mkpath(folder) ? folder : QString();
}

std::unique_ptr<TForm19> startUp(const Services &services)
{
    auto form = std::make_unique<TForm19>(services);
    try {
        form->startListening();
    } catch (const GameError &e) {
        services.dialogs.message(e.message());
        return nullptr;
    }
    runGuarded(services.dialogs, [&] { form->FormCreate(); });

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = form->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        form->move(frame.topLeft());
    }

    // A close request from the window system or a signal is never lost, not even while a
    // box is up; a window that another program destroyed ends the program.
    TForm19 *window = form.get();
    auto *watch = new WindowWatch(window);
    QObject::connect(watch, &WindowWatch::closeRequested, window, &TForm19::requestClose);
    QObject::connect(watch, &WindowWatch::windowDestroyed, window, [] { QCoreApplication::exit(1); });
    auto *signalWatch = new UnixSignals(window);
    QObject::connect(signalWatch, &UnixSignals::closeRequested, window, &TForm19::requestClose);
    QObject::connect(window, &TForm19::closeQuestionAnswered, signalWatch, &UnixSignals::closeAnswered);
    // A second signal ends the program, but not before the router's forwarding is taken
    // back.
    signalWatch->setLastWords(services.mapping.finisherForAnyThread());

    // A log-off or shut-down asks the same question as closing the window.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, window,
                     [window, &dialogs = services.dialogs](QSessionManager &manager) {
                         bool canClose = false;
                         runGuarded(dialogs, [&] { canClose = window->FormCloseQuery(); });
                         if (!canClose && manager.allowsInteraction())
                             manager.cancel();
                     });
    return form;
}
