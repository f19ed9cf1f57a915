/*
 * Turns the command line into settings and sets up the main window. parseCommandLine yields either
 * the options or, with run false, the output and exit code to stop with. startUp creates the
 * window, makes it listen, runs its FormCreate and only then ties close requests, signals, the
 * log-off and a kept history to it. Those ties hold references into the Services passed in, so the
 * services have to outlive the window.
 */
#include "window/startup.h"

#include "app/programoptions.h"
#include "desktop/dialogs.h"
#include "desktop/guard.h"
#include "desktop/unixsignals.h"
#include "desktop/windowwatch.h"
#include "router/portmapping.h"
#include "rules/gameerror.h"
#include "version.h"
#include "window/logoff.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>
#include <QStandardPaths>

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine result;
    ProgramOptions options(
        arguments, QStringLiteral("Kodarix"), QT_TRANSLATE_NOOP("Options", "een codekraakspel voor twee spelers."),
        {portOption(kGamePort),
         {{QStringLiteral("chat-port")},
          QT_TRANSLATE_NOOP("Options", "De poort waarop Kodarix Chat luistert als het spel de chat start (standaard "
                                       "de poort van het spel plus 1, bij 1200 dus 1201)."),
          QT_TRANSLATE_NOOP("Options", "N")},
         {{QStringLiteral("bind")},
          QT_TRANSLATE_NOOP("Options", "Luister alleen op dit adres (standaard: op elk adres)."),
          QT_TRANSLATE_NOOP("Options", "ADRES")},
         {{QStringLiteral("open-port")},
          QT_TRANSLATE_NOOP("Options", "Vraag de router (UPnP of NAT-PMP) de poort door te sturen zolang het spel "
                                       "luistert, voor deze keer: wie het adres kent, kan dan vanaf internet "
                                       "verbinden.")},
         {{QStringLiteral("user-data")},
          QT_TRANSLATE_NOOP("Options", "Bewaar de bestanden van het spel (code, host.txt, het opgeslagen spel) in "
                                       "$XDG_DATA_HOME/kodarix in plaats van in de huidige map.")}});
    std::optional<quint16> portNumber;
    std::optional<quint16> chatPortNumber;
    // The checks stop at the first that fails, and options then holds the exit code and the output
    // to hand on. The ports stay empty when not given, which is how the defaults below are told
    // from a chosen value.
    if (!options.parse() || !options.readPort(QStringLiteral("port"), portNumber)
        || !options.readPort(QStringLiteral("chat-port"), chatPortNumber)) {
        result.run = false;
        result.exitCode = options.exitCode();
        result.output = options.output();
        return result;
    }
    result.peer.port = portNumber.value_or(kGamePort);
    // The chat follows the port chosen for the game, not the default one: by the rule in the help
    // text, --port 1300 alone gives a chat on 1301, and --chat-port overrides that.
    result.chatPort = chatPortNumber.value_or(chatPortFor(result.peer.port));
    result.peer.bindAddress = options.value(QStringLiteral("bind"));
    result.userData = options.isSet(QStringLiteral("user-data"));
    result.openPort = options.isSet(QStringLiteral("open-port"));
    return result;
}

// Only works out the path and creates nothing. The generic data location does not include an
// application name, so "kodarix" is added here.
QString userDataPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("kodarix"));
}

QString userDataFolder()
{
    const QString folder = userDataPath();
    // mkpath also succeeds when the folder is already there, so the empty string stands for a real
    // failure.
    return QDir().mkpath(folder) ? folder : QString();
}

std::unique_ptr<TForm19> startUp(const Services &services)
{
    auto form = std::make_unique<TForm19>(services);
    try {
        // Listening comes before FormCreate and before the watchers: when it fails, the form is
        // destroyed on return and nothing else has to be undone.
        form->startListening();
    } catch (const GameError &e) {
        services.dialogs.message(e.message());
        return nullptr;
    }
    runGuarded(services.dialogs, [&] { form->FormCreate(); });

    // Centred by the frame, title bar included, because move() places the frame's corner and not
    // the contents. The available geometry leaves out panels and docks. Without a primary screen
    // the position is left as it is.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = form->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        form->move(frame.topLeft());
    }

    // A close request from the window system or a signal is never lost, not even while a
    // box is up; a window that another program destroyed ends the program.
    TForm19 *window = form.get();
    // The watchers and lambdas use the plain pointer, which stays valid when the unique_ptr is
    // handed to the caller. With the window as context, the connections go when it does.
    auto *watch = new WindowWatch(window);
    QObject::connect(watch, &WindowWatch::closeRequested, window, &TForm19::requestClose);
    QObject::connect(watch, &WindowWatch::windowDestroyed, window, [] { QCoreApplication::exit(1); });
    auto *signalWatch = new UnixSignals(window);
    QObject::connect(signalWatch, &UnixSignals::closeRequested, window, &TForm19::requestClose);
    QObject::connect(window, &TForm19::closeQuestionAnswered, signalWatch, &UnixSignals::closeAnswered);
    // A second signal ends the program, but not before the router's forwarding is taken
    // back.
    signalWatch->setLastWords(services.mapping.finisherForAnyThread());

    // A log-off or shut-down asks the same question as closing the window, where the
    // session lets it ask; where not, a changed history is kept for the next start.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, window,
                     [window, &dialogs = services.dialogs, &files = services.files](QSessionManager &manager) {
                         // Whether the session allows a question is asked at the request itself,
                         // as it belongs to this log-off. A false answer comes from the closing
                         // question alone; a history that could not be kept aside does not cancel.
                         if (!answerLogOff(*window, dialogs, files, manager.allowsInteraction()))
                             manager.cancel();
                     });
    // A history a log-off kept aside is offered back once the window is on screen.
    QObject::connect(window, &TForm19::firstPainted, window, [window, &dialogs = services.dialogs,
                                                               &files = services.files] {
        // Queued, so that the question opens from the event loop and not from within the painting.
        // Guarded, because offerKeptHistory throws IoError when the kept files cannot be read or
        // saved, and an exception must not escape into the event loop.
        runGuarded(dialogs, [&] { offerKeptHistory(*window, dialogs, files); });
    }, Qt::QueuedConnection);
    return form;
}
