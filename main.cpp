#include "peer/qtpeerlink.h"
#include "platform/qtdesktop.h"
#include "platform/qtdialogs.h"
#include "platform/qtsound.h"
#include "platform/workingfiles.h"
#include "version.h"
#include "window/startup.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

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

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kodarix"));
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
    QtSound sound;
    QtDialogs dialogs;
    QtDesktop desktop(directory);
    WorkingFiles files(directory);
    QtPeerLink link(commandLine.peer.port, commandLine.peer.bindAddress);
    auto form = startUp({dialogs, sound, desktop, files, link});
    if (!form)
        return 1;
    dialogs.setParentWindow(form.get());
    form->show();
    return app.exec();
}
