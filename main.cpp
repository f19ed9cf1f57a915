#include "game/startup.h"
#include "platform/qtdesktop.h"
#include "platform/qtdialogs.h"
#include "platform/qtsound.h"

#include <QApplication>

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
    QApplication::setApplicationVersion(QStringLiteral("3.13.2"));

    QtSound sound;
    QtDialogs dialogs;
    QtDesktop desktop;
    auto form = startUp({dialogs, sound, desktop}, commandLine.peer);
    if (!form)
        return 1;
    dialogs.setParentWindow(form.get());
    form->show();
    return app.exec();
}
