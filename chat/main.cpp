// kodarix-chat: Kodarix Chat, for two players who play over the network.
#include "chat/chatcodec.h"
#include "chat/chatwindow.h"
#include "chat/dbusnotifier.h"
#include "chat/qtchatlink.h"
#include "platform/application.h"
#include "platform/qtdialogs.h"
#include "platform/workingfiles.h"
#include "rules/hostaddress.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace {

const char *const kUsage =
    "Usage: %s [--port N] [--connect HOST[:PORT]] [--name NAME]\n"
    "Kodarix Chat %s: two players talk while they play Kodarix over the network.\n\n"
    "Options:\n"
    "  -h, --help              Show this help and exit.\n"
    "  --port N                Listen for the other player on TCP port N (1 to 65535,\n"
    "                          default %d).\n"
    "  --connect HOST[:PORT]   Connect to the other player's chat at once.\n"
    "  --name NAME             The name the other player sees (default: the one used\n"
    "                          last, else the login name).\n";

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QByteArray program = QFile::encodeName(arguments.value(0, QStringLiteral("kodarix-chat")));
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("N"));
    const QCommandLineOption connectTo(QStringLiteral("connect"), QString(), QStringLiteral("HOST"));
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("NAME"));
    parser.addOptions({help, port, connectTo, name});
    auto fail = [&](const QString &error) {
        std::fprintf(stderr, "%s: %s\n\n", program.constData(), error.toLocal8Bit().constData());
        std::fprintf(stderr, kUsage, program.constData(), KODARIX_VERSION, int(kChatPort));
        return 2;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(help)) {
        std::printf(kUsage, program.constData(), KODARIX_VERSION, int(kChatPort));
        return 0;
    }
    quint16 listenPort = kChatPort;
    if (parser.isSet(port)) {
        const std::optional<quint16> value = portNumber(parser.value(port));
        if (!value)
            return fail(QStringLiteral("--port needs a number from 1 to 65535, not '%1'").arg(parser.value(port)));
        listenPort = *value;
    }

    const auto app = startApplication(argc, argv, QStringLiteral("Kodarix Chat"));

    const WorkingFiles files(QDir::currentPath());
    QtDialogs dialogs;
    DBusNotifier notifier;
    QtChatLink link(listenPort);
    ChatWindow window(link, dialogs, files, notifier);
    dialogs.setParentWindow(&window);
    if (parser.isSet(name))
        window.setPlayerName(parser.value(name));
    QString error;
    if (link.listen(&error))
        window.listeningStarted();
    else
        window.listeningFailed(error);
    window.resize(420, 360);
    window.show();
    if (parser.isSet(connectTo))
        QTimer::singleShot(0, &window, [&] { window.connectTo(parser.value(connectTo)); });
    return QApplication::exec();
}
