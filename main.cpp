#include "peer/lazypeerlink.h"
#include "platform/avahiplayers.h"
#include "platform/interface.h"
#include "platform/qtdesktop.h"
#include "platform/qtdialogs.h"
#include "platform/qtsound.h"
#include "platform/workingfiles.h"
#include "version.h"
#include "window/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// One of the game's modules: beside the program in its build folder, else where it is
// installed.
QString modulePath(const QString &name)
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString built = programFolder.filePath(name);
    if (QFileInfo::exists(built))
        return built;
    return programFolder.filePath(QStringLiteral(KODARIX_MODULE_FROM_BIN "/") + name);
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = parseCommandLine(arguments);
    if (!commandLine.run) {
        std::fputs(commandLine.output.toLocal8Bit().constData(),
                   commandLine.exitCode == 0 ? stdout : stderr);
        return commandLine.exitCode;
    }

    // Drawing through X's shared memory takes a new descriptor for each segment, and with
    // none left the X connection waits for ever. The board is small: plain image
    // transfers cost nothing worth that risk.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    FontConfigurationReader fontConfiguration;
    QApplication app(argc, argv);
    fontConfiguration.wait();
    QApplication::setApplicationName(QStringLiteral("Kodarix"));
    QApplication::setOrganizationName(QStringLiteral("Kodarix"));
    prepareDutchInterface();
    QApplication::setApplicationVersion(QStringLiteral(KODARIX_VERSION));

    QString directory = QDir::currentPath();
    if (commandLine.userData) {
        directory = userDataFolder();
        // The companions started from here share the folder.
        if (directory.isEmpty() || !QDir::setCurrent(directory)) {
            std::fputs("kodarix: the user's data folder cannot be made\n", stderr);
            return 1;
        }
    }
    int exitCode = 0;
    {
        QtSound sound(modulePath(QStringLiteral("kodarix-sound.so")));
        QtDialogs dialogs;
        QtDesktop desktop(directory);
        WorkingFiles files(directory);
        LazyPeerLink link(commandLine.peer.port, commandLine.peer.bindAddress,
                          modulePath(QStringLiteral("kodarix-network.so")));
        AvahiPlayers players(QStringLiteral(KODARIX_VERSION));
        auto form = startUp({dialogs, sound, desktop, files, link, players});
        if (!form)
            return 1;
        dialogs.setParentWindow(form.get());
        // What the first window does not need waits until it is on screen.
        QObject::connect(form.get(), &TForm19::firstPainted, form.get(), [&link, &sound, &players] {
            link.load();
            sound.start();
            players.start();
        }, Qt::QueuedConnection);
        form->show();
        exitCode = app.exec();
    }
    // Everything of ours has ended. A name lookup that a cancelled connection attempt
    // left running sits on a thread of Qt's own, which the application's end would wait
    // for, for as long as the lookup takes: the program ends without that wait.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
