#include "app/application.h"
#include "app/programoptions.h"
#include "desktop/qtdesktop.h"
#include "desktop/qtdialogs.h"
#include "files/preferences.h"
#include "files/workingfiles.h"
#include "lan/avahiplayers.h"
#include "peer/qtpeerlink.h"
#include "router/homerouter.h"
#include "router/portmapping.h"
#include "sound/qtsound.h"
#include "statistics/resultfile.h"
#include "version.h"
#include "window/startup.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    const CommandLine commandLine = parseCommandLine(ProgramOptions::arguments(argc, argv));
    if (!commandLine.run)
        return printOutput(commandLine.output, commandLine.exitCode);

    const auto app = startApplication(argc, argv, QStringLiteral("Kodarix"), QStringLiteral(KODARIX_APP_ID));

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
        QtSound sound;
        QtDialogs dialogs;
        QtDesktop desktop(directory);
        WorkingFiles files(directory);
        QtPeerLink link(commandLine.peer.port, commandLine.peer.bindAddress);
        AvahiPlayers players(QStringLiteral(KODARIX_VERSION));
        ResultFile results(Preferences::resultsFile(), Preferences::resultsWaitingFolder());
        PortMapping mapping([] { return std::make_unique<HomeRouter>(); });
        mapping.setWanted(commandLine.openPort);
        auto form = startUp({dialogs, sound, desktop, files, link, players, results, mapping});
        if (!form)
            return 1;
        dialogs.setParentWindow(form.get());
        form->setChatPort(commandLine.chatPort);
        // What the first window does not need waits until it is on screen.
        QObject::connect(form.get(), &TForm19::firstPainted, form.get(), [&sound, &players] {
            sound.start();
            players.start();
        }, Qt::QueuedConnection);
        form->show();
        exitCode = QApplication::exec();
        // The forwarding is taken back, within a second (five for one the router made for
        // good): the router's lease is the rest.
        mapping.finish(mapping.endWait());
    }
    // Everything of ours has ended. A name lookup that a cancelled connection attempt
    // left running sits on a thread of Qt's own, which the application's end would wait
    // for, for as long as the lookup takes: the program ends without that wait.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
