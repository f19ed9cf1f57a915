#include "desktop/companions.h"

#include "desktop/xatoms.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// The names a companion may take: the first, else those after it, for a folder or other
// file that stands in a name's place.
constexpr int kNames = 4;

// What a companion answers on every connection: the game takes nothing else for one.
QByteArray answerLine(const QString &programName)
{
    return "KODARIX-COMPANION 1 " + programName.toUtf8() + '\n';
}

// A directory, not a link, of this user's, that no one else may enter, read or write.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
           && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The first folder that only this user may use, made where missing, that has room for a
// name of this length in a local socket's address. Not Qt's runtime location: where the
// session gives no usable one, that is the temporary folder itself, shared by every user.
QString privateFolder(qsizetype nameLength)
{
    QStringList candidates;
    if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); runtime.startsWith('/') && isPrivateFolder(runtime))
        candidates << QFile::decodeName(runtime) + QStringLiteral("/kodarix");
    candidates << QDir::tempPath() + QStringLiteral("/kodarix-%1").arg(::geteuid());
    for (const QString &candidate : candidates) {
        const QByteArray native = QFile::encodeName(candidate);
        if (native.size() + 1 + nameLength >= qsizetype(sizeof(sockaddr_un::sun_path)))
            continue;
        // Made for the user alone; one that was there already counts only as such.
        ::mkdir(native.constData(), S_IRWXU);
        if (isPrivateFolder(native))
            return candidate;
    }
    return {};
}

bool isSocketOrNothing(const QString &name)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(name).constData(), &info) != 0 || S_ISSOCK(info.st_mode);
}

// The question to the companion's names, one after the other: the first that answers as
// the companion is the one that runs. Each name has kCompanionAnswerMs to answer.
class Question : public QObject
{
public:
    Question(QStringList names, QByteArray answer, QObject *context, std::function<void(bool)> answered)
        : m_names(std::move(names)), m_answer(std::move(answer)), m_context(context), m_answered(std::move(answered))
    {
        m_limit.setSingleShot(true);
        connect(&m_limit, &QTimer::timeout, this, &Question::giveUp);
    }

    void next()
    {
        if (m_names.isEmpty())
            return finish(false);
        m_heard.clear();
        m_socket = new QLocalSocket(this);
        connect(m_socket, &QLocalSocket::readyRead, this, &Question::read);
        connect(m_socket, &QLocalSocket::errorOccurred, this, &Question::giveUp);
        connect(m_socket, &QLocalSocket::disconnected, this, &Question::giveUp);
        m_limit.start(kCompanionAnswerMs);
        m_socket->connectToServer(m_names.takeFirst());
    }

private:
    // The name asked is no companion's: once, whatever says so first (an error, the end,
    // the time), the next is asked, from the event loop, never inside a socket's own call.
    void giveUp()
    {
        if (!m_socket)
            return;
        drop();
        QTimer::singleShot(0, this, &Question::next);
    }

    void read()
    {
        // No more than the answer and one byte past it is ever read.
        m_heard += m_socket->read(m_answer.size() + 1 - m_heard.size());
        if (m_heard == m_answer)
            return finish(true);
        if (!m_answer.startsWith(m_heard))
            giveUp();
    }

    void drop()
    {
        m_limit.stop();
        if (!m_socket)
            return;
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }

    void finish(bool running)
    {
        if (m_done)
            return;
        m_done = true;
        drop();
        if (m_context)
            m_answered(running);
        deleteLater();
    }

    QStringList m_names;
    const QByteArray m_answer;
    const QPointer<QObject> m_context;
    const std::function<void(bool)> m_answered;
    QLocalSocket *m_socket = nullptr;
    QByteArray m_heard;
    QTimer m_limit;
    bool m_done = false;
};

} // namespace

QStringList companionNames(const QString &programName, const QStringList &arguments, const QString &folder)
{
    // Named for the program, the folder's real path and the arguments; a hash keeps the
    // name short whatever they are.
    const QFileInfo info(folder);
    QByteArray key = (info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath()).toUtf8();
    for (const QString &argument : arguments)
        key += '\0' + argument.toUtf8();
    const QString base = programName + u'-'
                         + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    QStringList names{base};
    for (int n = 2; n <= kNames; ++n)
        names << base + QStringLiteral("-%1").arg(n);
    const QString place = privateFolder(QFile::encodeName(names.last()).size());
    if (place.isEmpty())
        return {};
    for (QString &name : names)
        name = QDir(place).filePath(name);
    return names;
}

void showOnRequest(QWidget *window, const QString &programName, const QStringList &arguments, const QString &folder)
{
    auto *server = new QLocalServer(window);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QStringList names = companionNames(programName, arguments, folder);
    bool listening = false;
    for (const QString &name : names) {
        // A socket left by a companion that did not end cleanly, or one that another
        // program of the user listens on, is taken over; anything else in its place (a
        // folder) is left alone, and the next name taken.
        if (!isSocketOrNothing(name))
            continue;
        QLocalServer::removeServer(name);
        if ((listening = server->listen(name)))
            break;
    }
    if (!listening) {
        qWarning("%s: no second start can show this window: %s", qPrintable(programName),
                 names.isEmpty() ? "no folder is this user's alone" : qPrintable(server->errorString()));
        delete server;
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, window, [server, window, answer = answerLine(programName)] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->write(answer);
            socket->disconnectFromServer();
        }
        bringToFront(window);
    });
}

void askRunningCompanion(const QString &programName, const QStringList &arguments, const QString &folder,
                         QObject *context, std::function<void(bool running)> answered)
{
    auto *question = new Question(companionNames(programName, arguments, folder), answerLine(programName), context,
                                  std::move(answered));
    QTimer::singleShot(0, question, &Question::next);
}
