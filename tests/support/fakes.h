#pragma once

#include "desktop/desktop.h"
#include "desktop/dialogs.h"
#include "lan/lanplayers.h"
#include "peer/peerlink.h"
#include "resultnames.h"
#include "router/portmapping.h"
#include "sound/sound.h"
#include "statistics/results.h"

#include <QList>
#include <QMutex>
#include <QWaitCondition>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

// An event of the peer link as the tests compare it: "connected", "line gbbs" (the line
// percent-encoded but for ! and -), "error TEXT", "disconnected", "ended".
QString describe(const PeerEvent &event);

// What the player is told when the link cannot listen: the text of the GameError that
// listen() throws; empty when it listens.
QString listenFailure(PeerLink &link);

// One ordered record of what the player saw and heard, shared by the fakes.
struct EventLog
{
    QStringList events;
    void add(const QString &event) { events << event; }
    QStringList takeAll()
    {
        QStringList all = events;
        events.clear();
        return all;
    }
};

// Dialogs answered from queues; every shown text is recorded. A box that no answer was
// queued for answers Cancel and is recorded as unexpected.
class FakeDialogs : public Dialogs
{
public:
    explicit FakeDialogs(EventLog &log) : m_log(log) {}

    void message(const QString &text) override;
    Answer question(const QString &text, QPoint topLeft) override;
    bool yesNo(const QString &text) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &value, int maxLength) override;
    bool waitBox(const QString &text, const QString &button, Completion &completion) override;
    void execDialog(QDialog &dialog) override;

    QStringList messages;
    // How each wait box ends: true waits for its completion (up to kTimeout), false presses
    // its button. A box with nothing queued waits.
    std::deque<bool> waitAnswers;
    // Runs while a wait box is "on screen", before it ends.
    std::function<void()> whileWaiting;
    std::deque<Answer> answers;
    std::deque<std::optional<QString>> inputs;

    struct Question
    {
        QString text;
        QPoint topLeft;
    };
    QList<Question> questions;

    struct Input
    {
        QString caption, prompt, value;
        int maxLength = 0;
    };
    QList<Input> inputRequests;

    // Title and every label text of each dialog shown, and the dialog objects' identity.
    QList<QStringList> dialogs;
    QList<const QDialog *> dialogObjects;

    // Runs while a dialog of the program is "on screen"; the dialog is then closed with
    // what it was left at.
    std::function<void(QDialog &)> whileDialogShown;

    // Run while a message or a question is "on screen", e.g. a nested event loop.
    std::function<void(const QString &)> whileMessageShown;
    std::function<void(const QString &)> whileQuestionShown;
    // When set, a message on screen runs a nested event loop as a real box does, after
    // whileMessageShown, until this says the player closes it (kTimeout at the most):
    // timers fire and lines arrive meanwhile.
    std::function<bool()> closeMessageWhen;

private:
    EventLog &m_log;
};

// Records which clip was played in which mode, and every beep. A synchronous clip ends
// at once, unless the test holds it: then it plays until endClip().
class FakeSound : public Sound
{
public:
    explicit FakeSound(EventLog &log) : m_log(log) {}
    void play(Clip clip, Mode mode, std::function<void()> ended = {}) override;
    void beep() override;
    // Ends the synchronous clip held longest; false when none plays.
    bool endClip();
    int beeps = 0;
    // Runs as a clip starts.
    std::function<void(Clip, Mode)> onPlay;
    bool holdClips = false;
    std::deque<std::function<void()>> playing;

private:
    EventLog &m_log;
};

class FakeDesktop : public Desktop
{
public:
    void open(const QString &fileName, QObject *, Failed failed) override
    {
        opened << fileName;
        if (!hasLauncher)
            failed(QStringLiteral("geen programma"));
        else if (openerGivesUp)
            givingUp.push_back(std::move(failed));
    }
    void startCompanion(const QString &programName, const QStringList &arguments, const QString &workingDirectory,
                        QObject *, Failed failed) override
    {
        if (!companions.contains(programName))
            return failed(programName + QStringLiteral(" staat niet naast het spel."));
        started << (QStringList{programName} + arguments + QStringList{workingDirectory}).join(QLatin1Char(' '));
    }
    QStringList opened;
    bool hasLauncher = true; // false: no program opens files on this desktop
    // The opener starts, and gives up later: each one's verdict waits here.
    bool openerGivesUp = false;
    std::vector<Failed> givingUp;
    QStringList companions; // the programs that lie beside ours
    QStringList started;    // "name arguments... directory"
};

// A peer link that records what the window asks of it, and whose peer the test plays:
// events are delivered through the same one-at-a-time queue as the real link's.
class FakePeerLink : public PeerLink
{
public:
    explicit FakePeerLink(EventLog &log) : m_log(log) {}

    void listen() override;
    void stopListening() override;
    bool isListening() const override { return listening; }
    QString servedPeer() const override { return serverConnected ? servedAddress : QString(); }
    // Recorded as "refuse ADDRESS"; the peer's connection ends as if stopped.
    void refuseServedPeer() override;

    void connectToHost(const QString &host, quint16 port) override;
    void abortConnect() override;
    bool isConnecting() const { return connecting; }
    void startReceiving() override;
    bool disconnectClient() override;
    bool isClientConnected() const override { return clientConnected; }

    void setPending(const QByteArray &line) override;
    void dropPending() override { pending = false; }
    void resetPending() override
    {
        pendingLine.clear();
        pending = false;
    }
    QByteArray pendingText() const { return pendingLine; }
    // What a connection would take now: the pending line, which is then no longer pending.
    std::optional<QByteArray> takePending()
    {
        if (!pending)
            return std::nullopt;
        pending = false;
        return pendingLine;
    }
    bool hasPending() const { return pending; }

    // The test's peer.
    void acceptPeer();          // a peer connects to the listening side
    void deliver(const PeerEvent &event) { post(event); }
    void receive(const QByteArray &line) { post({PeerEvent::Kind::Line, line}); }

    // How each connection attempt ends, in order: "" connects, a text fails with it, and
    // nothing leaves it under way until it is aborted. An attempt with nothing queued
    // stays under way.
    std::deque<std::optional<QString>> attemptResults;
    // Listening fails with this text.
    std::optional<QString> listenError;

    bool listening = false;
    bool connecting = false;
    bool clientConnected = false;
    bool clientReceiving = false;
    bool serverConnected = false;
    QString servedAddress = QStringLiteral("198.51.100.20"); // the address of the peer acceptPeer() takes
    QByteArray pendingLine;
    bool pending = false;
    QStringList attempts; // "host port"
    QList<QByteArray> sent;

private:
    void sendPending();
    EventLog &m_log;
};

// The results kept in memory, each game added recorded as "ComputerWon 5 tip", with what
// else it holds in details ("ComputerWon 5 tip 6z 42s 2026-12-18": the level, the time
// and the date of the code of the day, where it has them), each match as "Won".
class FakeResultStore : public ResultStore
{
public:
    using ResultStore::add;
    void add(const FinishedGame &game) override
    {
        kept.add(game);
        const QString record =
            QStringLiteral("%1 %2%3").arg(gameResultName(game.result)).arg(game.tries).arg(game.tip ? " tip" : "");
        added << record;
        details << record + u' ' + QString::fromLatin1(game.level.key())
                       + (game.seconds ? QStringLiteral(" %1s").arg(*game.seconds) : QString())
                       + (game.day.isValid() ? u' ' + game.day.toString(Qt::ISODate) : QString());
        if (!problem.isEmpty())
            emit ResultStore::problem(problem);
    }
    void addMatch(MatchResult result) override
    {
        kept.addMatch(result);
        matches << matchResultName(result);
    }
    void read() override { emit figuresRead(kept, problem); }
    void clear() override
    {
        kept = {};
        added << QStringLiteral("cleared");
        emit cleared(problem);
    }

    Results kept;
    QStringList added;
    QStringList details;
    QStringList matches;
    // What each call says went wrong.
    QString problem;
};

// The network's copies as the test tells them; records what is published and looked for.
class FakeLanPlayers : public LanPlayers
{
public:
    void publish(const QString &address, quint16 port) override
    {
        published = QStringLiteral("%1 %2").arg(address).arg(port);
        history << published;
    }
    void withdraw() override
    {
        published.clear();
        history << QStringLiteral("withdrawn");
    }
    void startBrowsing() override { browsing = true; }
    void stopBrowsing() override { browsing = false; }

    // The test's network.
    void appear(const LanPlayer &player) { emit playerFound(player); }
    void disappear(const QString &key) { emit playerLost(key); }
    void settle() { emit browsingSettled(); }
    void fail(const QString &reason) { emit browsingUnavailable(reason); }

    QString published; // "address port" while published
    QStringList history;
    bool browsing = false;
};

// A home router answered from a script: each request is recorded ("open 1200 1200 3600",
// "close 1200 40000") and answered later, from the event loop, by the next queued answer
// or by the standing one. While held, answers wait until it is released; so does the
// end's removal, up to its deadline, on whatever thread it runs.
class ScriptedRouter : public std::enable_shared_from_this<ScriptedRouter>
{
public:
    static RouterAnswer opened(const QString &address, quint16 port, int leaseSeconds = 3600);
    static RouterAnswer failed(RouterAnswer::Result result, const QString &error = {});

    void queue(const RouterAnswer &answer);
    void setStanding(const RouterAnswer &answer);
    void hold();
    // Holds the answers from the request numbered call on (1 the first), as hold() does.
    void holdFrom(int call);
    void release();
    QStringList calls() const;
    // Clients for a PortMapping, all answered from this script.
    PortMapping::ClientFactory factory();

private:
    friend class ScriptedRouterClient;
    // Records the call; its answer is chosen and given once it is not held.
    void request(const QString &call, QObject *client, std::function<void(const RouterAnswer &)> answered);
    bool removal(const QString &call, std::chrono::steady_clock::time_point deadline);
    RouterAnswer nextAnswer(const QString &call);

    mutable QMutex m_mutex;
    QWaitCondition m_released;
    std::deque<RouterAnswer> m_answers;
    RouterAnswer m_standing = failed(RouterAnswer::Result::NoRouter);
    QStringList m_calls;
    bool m_held = false;
    int m_holdFrom = 0; // 0: none held by number
    std::vector<std::function<void()>> m_heldBack; // answers to give once released
};
