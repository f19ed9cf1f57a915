// kodarix-chat: Kodarix Chat, for two players who play over the network.
#include "app/application.h"
#include "app/programoptions.h"
#include "chat/chatcodec.h"
#include "chat/chatwindow.h"
#include "chat/dbusnotifier.h"
#include "chat/qtchatlink.h"
#include "desktop/companions.h"
#include "desktop/qtdialogs.h"
#include "files/workingfiles.h"
#include "rules/ports.h"
#include "version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

// Options are read first, so a start that fails there returns from print before any window or
// socket exists. The window holds references to files, dialogs, notifications and link, so they
// are declared before it: locals are destroyed in reverse order, and the window must go first.
int main(int argc, char *argv[])
{
    const QString port = QStringLiteral("port");
    const QString connectTo = QStringLiteral("connect");
    const QString name = QStringLiteral("name");
    ProgramOptions options(
        ProgramOptions::arguments(argc, argv), QStringLiteral("Kodarix Chat"),
        QT_TRANSLATE_NOOP("Options", "twee spelers praten terwijl ze Kodarix over het netwerk spelen."),
        {portOption(kChatPort),
         {{connectTo}, QT_TRANSLATE_NOOP("Options", "Verbind meteen met de chat van de andere speler."),
          QT_TRANSLATE_NOOP("Options", "HOST[:POORT]")},
         {{name},
          QT_TRANSLATE_NOOP("Options", "De naam die de andere speler ziet (standaard: de laatst gebruikte, anders "
                                       "de inlognaam)."),
          QT_TRANSLATE_NOOP("Options", "NAAM")}});
    std::optional<quint16> listenPort;
    if (!options.parse() || !options.readPort(port, listenPort))
        return options.print();

    const auto app = startApplication(argc, argv, QStringLiteral("Kodarix Chat"), QStringLiteral(KODARIX_CHAT_APP_ID));

    const WorkingFiles files(QDir::currentPath());
    QtDialogs dialogs;
    DBusNotifier notifications;
    // Without a port from the player listenPort is empty, and the chat takes kChatPort.
    QtChatLink link(listenPort.value_or(kChatPort));
    ChatWindow window(link, dialogs, files, notifications);
    // The window needs the dialogs to be built, so the dialogs learn their parent only afterwards.
    dialogs.setParentWindow(&window);
    if (options.isSet(name))
        window.setPlayerName(options.value(name));
    // Failing to listen does not end the program: the window opens all the same and is given the
    // reason.
    QString error;
    if (link.listen(&error))
        window.listeningStarted();
    else
        window.listeningFailed(error);
    window.resize(420, 360);
    window.show();
    // Known by its port too: the chat of each copy of the game is its own.
    showOnRequest(&window, QStringLiteral("kodarix-chat"), {QStringLiteral("--port"), QString::number(link.port())},
                  files.directory());
    // The zero timer fires only once exec runs the event loop, so connecting starts after the
    // window is set up. The lambda refers to options and window, which both outlive exec.
    if (options.isSet(connectTo))
        QTimer::singleShot(0, &window, [&] { window.connectTo(options.value(connectTo)); });
    return QApplication::exec();
}
