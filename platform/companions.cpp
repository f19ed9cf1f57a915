#include "platform/companions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

namespace {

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
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
        window->raise();
        window->activateWindow();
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
