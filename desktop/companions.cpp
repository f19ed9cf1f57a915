#include "desktop/companions.h"

#include "desktop/xatoms.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The player asked for the window in the game: on X the request goes to the window
// manager as one from the player's own taskbar would, which focus stealing prevention
// lets through; without a window manager the window takes the focus itself. Qt's own
// request carries the last time this program saw an event, which the X server and the
// window managers take for a stale request.
void bringToFront(QWidget *window)
{
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !window->internalWinId())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->internalWinId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    xcb_get_property_reply_t *manager = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool managed = manager && xcb_get_property_value_length(manager) > 0;
    std::free(manager);
    if (managed) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = internAtom(connection, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2; // from the player, as a taskbar sends it
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    } else {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    }
    xcb_flush(connection);
}

// A socket in the user's private runtime folder, named for the program and the folder's
// real path (a hash keeps the name short whatever the path).
QString serverName(const QString &programName, const QString &folder)
{
    const QFileInfo info(folder);
    const QString real = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(real.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("%1-%2").arg(programName, QString::fromLatin1(hash)));
}

} // namespace

void showOnRequest(QWidget *window, const QString &programName, const QString &folder)
{
    const QString name = serverName(programName, folder);
    auto *server = new QLocalServer(window);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a companion that did not end cleanly would keep the name taken.
    QLocalServer::removeServer(name);
    if (!server->listen(name)) {
        qWarning("%s: no second start can show this window: %s", qPrintable(programName),
                 qPrintable(server->errorString()));
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, window, [server, window] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            socket->disconnectFromServer();
            socket->deleteLater();
        }
        bringToFront(window);
    });
}

void askRunningCompanion(const QString &programName, const QString &folder, QObject *context,
                         std::function<void(bool running)> answered)
{
    auto *socket = new QLocalSocket;
    const QPointer<QObject> alive(context);
    auto answer = [socket, alive, answered = std::move(answered)](bool running) {
        // Once: an error after the connection, or its end, is no second answer.
        if (socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        socket->disconnectFromServer();
        socket->deleteLater();
        if (alive)
            answered(running);
    };
    // The connection alone is the request.
    QObject::connect(socket, &QLocalSocket::connected, socket, [answer] { answer(true); });
    QObject::connect(socket, &QLocalSocket::errorOccurred, socket, [answer] { answer(false); });
    socket->connectToServer(serverName(programName, folder));
}
