/*
 * Plays the user, the sound, the other player and the router from scripts that a test fills
 * beforehand. Calls are recorded, for the most part in a shared log that shows their order across
 * the fakes, and answers are taken from the front of queues; an empty queue has a fixed outcome of
 * its own. Hooks run while a box counts as shown, so a test can act in the middle of a call. The
 * router's script is shared by its clients and guarded by a mutex, and its answers arrive through
 * the event loop.
 */
#include "fakes.h"

#include "rules/gameerror.h"
#include "timeout.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

void FakeDialogs::message(const QString &text)
{
    messages << text;
    m_log.add(QStringLiteral("message: ") + text);
    // Lives until the return, so both the hook and the wait below run with the box on screen.
    const BoxOnScreen onScreen(*this);
    if (whileMessageShown)
        whileMessageShown(text);
    // The wait keeps handling events, so timers and queued calls can bring the condition about. A
    // timeout only leaves a line in the log, where a comparison shows it.
    if (closeMessageWhen && !QTest::qWaitFor(closeMessageWhen, kTimeout))
        m_log.add(QStringLiteral("a message that nothing closed"));
}

Dialogs::Answer FakeDialogs::question(const QString &text, QPoint topLeft)
{
    questions.append({text, topLeft});
    m_log.add(QStringLiteral("question: ") + text);
    const BoxOnScreen onScreen(*this);
    if (whileQuestionShown)
        whileQuestionShown(text);
    // Looked at after the hook, which may therefore still supply the answer. Without one the box
    // is cancelled and the log says so.
    if (answers.empty()) {
        m_log.add(QStringLiteral("unexpected question"));
        return Answer::Cancel;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

// Shares the answers and the record of question(); No and Cancel both give false.
bool FakeDialogs::yesNo(const QString &text)
{
    return question(text, QPoint()) == Answer::Yes;
}

std::optional<QString> FakeDialogs::inputText(const QString &caption, const QString &prompt,
                                              const QString &value, int maxLength)
{
    inputRequests.append({caption, prompt, value, maxLength});
    m_log.add(QStringLiteral("input: ") + caption);
    if (inputs.empty()) {
        m_log.add(QStringLiteral("unexpected input"));
        return std::nullopt;
    }
    // An entry without a value is a box cancelled, while an empty string is a real answer.
    // maxLength is only recorded: the scripted text comes back at its full length.
    const bool ok = inputs.front().has_value();
    const QString text = inputs.front().value_or(QString());
    inputs.pop_front();
    if (!ok)
        return std::nullopt;
    return text;
}

bool FakeDialogs::waitBox(const QString &text, const QString &button, Completion &completion)
{
    m_log.add(QStringLiteral("wait: %1 [%2]").arg(text, button));
    const BoxOnScreen onScreen(*this);
    if (whileWaiting)
        whileWaiting();
    // With nothing scripted the box waits; a scripted false skips the wait and answers with the
    // state of the completion at that moment.
    const bool wait = waitAnswers.empty() || waitAnswers.front();
    if (!waitAnswers.empty())
        waitAnswers.pop_front();
    // What the completion is, its box does not say: a wait that never ends is the test's
    // to see, as the box's answer.
    if (wait)
        (void)QTest::qWaitFor([&] { return completion.isDone(); }, kTimeout);
    return completion.isDone();
}

// Returns without running the dialog. The title and the filled labels, as "name=text", are read
// before the hook, so what the hook changes does not appear in them.
void FakeDialogs::execDialog(QDialog &dialog)
{
    QStringList texts{dialog.windowTitle()};
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->objectName() + QLatin1Char('=') + label->text();
    dialogs << texts;
    dialogObjects << &dialog;
    m_log.add(QStringLiteral("dialog: ") + dialog.windowTitle());
    if (whileDialogShown) {
        const BoxOnScreen onScreen(*this);
        whileDialogShown(dialog);
    }
}

void FakeSound::play(Clip clip, Mode mode, std::function<void()> ended)
{
    m_log.add(QStringLiteral("play %1 %2")
                  .arg(QLatin1String(clipName(clip)),
                       mode == Mode::Sync ? QStringLiteral("sync") : QStringLiteral("async")));
    if (onPlay)
        onPlay(clip, mode);
    // Only a Sync clip reports its end: within this call, or from endClip() when clips are held.
    if (mode != Mode::Sync || !ended)
        return;
    if (holdClips)
        playing.push_back(std::move(ended));
    else
        ended();
}

bool FakeSound::endClip()
{
    if (playing.empty())
        return false;
    // Taken off the queue before it is called, since it may play another clip that joins the same
    // queue.
    const std::function<void()> ended = std::move(playing.front());
    playing.pop_front();
    m_log.add(QStringLiteral("clip ended"));
    ended();
    return true;
}

void FakeSound::beep()
{
    ++beeps;
    m_log.add(QStringLiteral("beep"));
}

// A scripted error is thrown before anything changes, so listening stays off. A second call while
// listening emits nothing.
void FakePeerLink::listen()
{
    if (listenError)
        throw GameError(*listenError);
    if (listening)
        return;
    listening = true;
    emit listeningStarted(QString(), 1200);
}

void FakePeerLink::stopListening()
{
    if (!listening)
        return;
    // Cleared before the signals, so a slot that calls this again returns at once. A served peer
    // is reported gone before the listening is reported stopped.
    listening = false;
    if (serverConnected) {
        serverConnected = false;
        emit servedPeerChanged();
        post({PeerEvent::Kind::ServerDisconnected, {}});
    }
    emit listeningStopped();
}

void FakePeerLink::refuseServedPeer()
{
    if (!serverConnected)
        return;
    m_log.add(QStringLiteral("refuse ") + servedAddress);
    serverConnected = false;
    emit servedPeerChanged();
    post({PeerEvent::Kind::ServerDisconnected, {}});
}

// An empty string scripts a connection, any other string its error. An entry without a value, or
// no entry at all, leaves the attempt open until abortConnect().
void FakePeerLink::connectToHost(const QString &host, quint16 port)
{
    attempts << QStringLiteral("%1 %2").arg(host).arg(port);
    m_log.add(QStringLiteral("connect: %1 %2").arg(host).arg(port));
    connecting = true;
    if (attemptResults.empty())
        return;
    const std::optional<QString> result = attemptResults.front();
    attemptResults.pop_front();
    if (!result)
        return;
    // Like a socket, the attempt ends from the event loop, never within this call.
    QTimer::singleShot(0, this, [this, error = *result] {
        // An attempt aborted before the event loop came round ends here without a signal.
        if (!connecting)
            return;
        connecting = false;
        clientConnected = error.isEmpty();
        clientReceiving = false;
        emit attemptFinished(error);
    });
}

void FakePeerLink::abortConnect()
{
    if (connecting)
        m_log.add(QStringLiteral("connect aborted"));
    connecting = false;
}

void FakePeerLink::startReceiving()
{
    clientReceiving = clientConnected;
}

bool FakePeerLink::disconnectClient()
{
    const bool was = clientConnected;
    clientConnected = false;
    clientReceiving = false;
    return was;
}

// Holds one line: a second call before any connection replaces the first, and only the second is
// sent.
void FakePeerLink::setPending(const QByteArray &line)
{
    pendingLine = line;
    pending = true;
    sendPending();
}

void FakePeerLink::sendPending()
{
    // A client's connection counts only after startReceiving(), a served peer's at once. Clearing
    // the flag keeps the line from being sent twice.
    if (pending && ((clientConnected && clientReceiving) || serverConnected)) {
        pending = false;
        sent << pendingLine;
    }
}

void FakePeerLink::acceptPeer()
{
    // Set first, because sendPending() below sends only to a connected peer.
    serverConnected = true;
    emit servedPeerChanged();
    queue({PeerEvent::Kind::ServerConnected, {}});
    sendPending();
    applyEvents();
}

QString listenFailure(PeerLink &link)
{
    try {
        link.listen();
    } catch (const GameError &e) {
        return e.message();
    }
    return {};
}

QString describe(const PeerEvent &e)
{
    switch (e.kind) {
    case PeerEvent::Kind::Line:
        // Encoded so that spaces and control characters show in a comparison: "a b!" becomes "line
        // a%20b!".
        return QStringLiteral("line ") + QString::fromLatin1(e.text.toPercentEncoding("!-"));
    case PeerEvent::Kind::ServerConnected:
        return QStringLiteral("connected");
    case PeerEvent::Kind::ServerError:
        return QStringLiteral("error ") + QString::fromUtf8(e.text);
    case PeerEvent::Kind::ServerDisconnected:
        return QStringLiteral("disconnected");
    case PeerEvent::Kind::ClientEnded:
        return QStringLiteral("ended");
    }
    return {};
}

class ScriptedRouterClient : public QObject, public RouterClient
{
public:
    explicit ScriptedRouterClient(std::shared_ptr<ScriptedRouter> script)
        : m_script(std::move(script))
    {
    }
    void open(quint16 internalPort, quint16 externalPort, std::chrono::seconds lease,
              std::function<void(const RouterAnswer &)> answered) override
    {
        m_script->request(QStringLiteral("open %1 %2 %3").arg(internalPort).arg(externalPort).arg(lease.count()), this,
                          std::move(answered));
    }
    void close(quint16 internalPort, quint16 externalPort, std::function<void()> done) override
    {
        m_script->request(QStringLiteral("close %1 %2").arg(internalPort).arg(externalPort), this,
                          [done = std::move(done)](const RouterAnswer &) { done(); });
    }
    RouterRemoval removal(quint16 internalPort, quint16 externalPort) const override
    {
        // Captures the script and the text, not the client, so the removal can still run after the
        // client is destroyed.
        return [script = m_script, call = QStringLiteral("close %1 %2").arg(internalPort).arg(externalPort)](
                   std::chrono::steady_clock::time_point deadline) { return script->removal(call, deadline); };
    }

private:
    std::shared_ptr<ScriptedRouter> m_script;
};

RouterAnswer ScriptedRouter::opened(const QString &address, quint16 port, int leaseSeconds)
{
    RouterAnswer answer;
    answer.result = RouterAnswer::Result::Opened;
    answer.externalAddress = address;
    answer.externalPort = port;
    answer.lease = std::chrono::seconds{leaseSeconds};
    return answer;
}

RouterAnswer ScriptedRouter::failed(RouterAnswer::Result result, const QString &error)
{
    RouterAnswer answer;
    answer.result = result;
    answer.error = error;
    return answer;
}

void ScriptedRouter::queue(const RouterAnswer &answer)
{
    const QMutexLocker lock(&m_mutex);
    m_answers.push_back(answer);
}

void ScriptedRouter::setStanding(const RouterAnswer &answer)
{
    const QMutexLocker lock(&m_mutex);
    m_standing = answer;
}

void ScriptedRouter::hold()
{
    const QMutexLocker lock(&m_mutex);
    m_held = true;
}

// Counts recorded calls from 1, removals included: with 3, the first two requests are answered and
// those from the third on are held. 0 holds none.
void ScriptedRouter::holdFrom(int call)
{
    const QMutexLocker lock(&m_mutex);
    m_holdFrom = call;
}

void ScriptedRouter::release()
{
    std::vector<std::function<void()>> heldBack;
    {
        const QMutexLocker lock(&m_mutex);
        m_held = false;
        m_holdFrom = 0;
        // Wakes the removals that wait in removal(); m_held is already false when they check it
        // again.
        m_released.wakeAll();
        heldBack.swap(m_heldBack);
    }
    for (const auto &give : heldBack)
        give();
}

QStringList ScriptedRouter::calls() const
{
    const QMutexLocker lock(&m_mutex);
    return m_calls;
}

PortMapping::ClientFactory ScriptedRouter::factory()
{
    // shared_from_this() needs the router to be owned by a shared_ptr; the factory and its clients
    // then keep it alive.
    return [script = shared_from_this()] { return std::make_unique<ScriptedRouterClient>(script); };
}

void ScriptedRouter::request(const QString &call, QObject *client, std::function<void(const RouterAnswer &)> answered)
{
    // Given from the event loop, and never to a client that has gone.
    const auto give = [self = shared_from_this(), call, target = QPointer<QObject>(client), answered] {
        // The answer is chosen on delivery, so one queued while the request was held still counts.
        if (target)
            QTimer::singleShot(0, target, [self, call, answered] { answered(self->nextAnswer(call)); });
    };
    const QMutexLocker lock(&m_mutex);
    m_calls << call;
    if (m_held || (m_holdFrom > 0 && m_calls.size() >= m_holdFrom))
        m_heldBack.push_back(give);
    else
        give();
}

RouterAnswer ScriptedRouter::nextAnswer(const QString &call)
{
    const QMutexLocker lock(&m_mutex);
    // A close uses up no scripted answer, so the queue serves the open requests alone.
    if (call.startsWith(QLatin1String("close")))
        return {};
    if (m_answers.empty())
        return m_standing;
    RouterAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

bool ScriptedRouter::removal(const QString &call, std::chrono::steady_clock::time_point deadline)
{
    QMutexLocker lock(&m_mutex);
    m_calls << call;
    // Blocks the calling thread, letting go of the mutex while it sleeps so that release() can get
    // in. Only hold() delays a removal, not holdFrom(); at the deadline it gives false, with the
    // call already recorded.
    while (m_held)
        if (!m_released.wait(&m_mutex, QDeadlineTimer(deadline)))
            return false;
    return true;
}
