// kodarix-chat: Kodarix Chat, for two players who play over the network.
#include "chat/chatcodec.h"
#include "chat/chatwindow.h"
#include "chat/dbusnotifier.h"
#include "chat/qtchatlink.h"
#include "platform/application.h"
#include "platform/companions.h"
#include "platform/programoptions.h"
#include "platform/qtdialogs.h"
#include "platform/workingfiles.h"
#include "rules/hostaddress.h"
#include "version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace {

QString usage(const QString &program)
{
    return QCoreApplication::translate("Options",
                                       "Usage: %1 [--port N] [--connect HOST[:PORT]] [--name NAME]\n"
                                       "Kodarix Chat %2: two players talk while they play Kodarix over the network.\n\n"
                                       "Options:\n"
                                       "  -h, --help              Show this help and exit.\n"
                                       "  --port N                Listen for the other player on TCP port N (1 to 65535,\n"
                                       "                          default %3).\n"
                                       "  --connect HOST[:PORT]   Connect to the other player's chat at once.\n"
                                       "  --name NAME             The name the other player sees (default: the one used\n"
                                       "                          last, else the login name).\n")
        .arg(program, QStringLiteral(KODARIX_VERSION))
        .arg(kChatPort);
}

} // namespace

int main(int argc, char *argv[])
{
    ProgramOptions options(ProgramOptions::arguments(argc, argv), usage);
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("N"));
    const QCommandLineOption connectTo(QStringLiteral("connect"), QString(), QStringLiteral("HOST"));
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("NAME"));
    for (const QCommandLineOption &option : {port, connectTo, name})
        options.add(option);
    std::optional<quint16> listenPort;
    if (!options.parse() || !options.readPort(port, listenPort))
        return options.print();

    const auto app = startApplication(argc, argv, QStringLiteral("Kodarix Chat"));

    const WorkingFiles files(QDir::currentPath());
    QtDialogs dialogs;
    DBusNotifier notifications;
    QtChatLink link(listenPort.value_or(kChatPort));
    ChatWindow window(link, dialogs, files, notifications);
    dialogs.setParentWindow(&window);
    if (options.isSet(name))
        window.setPlayerName(options.value(name));
    QString error;
    if (link.listen(&error))
        window.listeningStarted();
    else
        window.listeningFailed(error);
    window.resize(420, 360);
    window.show();
    showOnRequest(&window, QStringLiteral("kodarix-chat"), files.directory());
    if (options.isSet(connectTo))
        QTimer::singleShot(0, &window, [&] { window.connectTo(options.value(connectTo)); });
    return QApplication::exec();
}
