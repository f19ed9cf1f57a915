#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>

// What the peer link hands to the game.
struct PeerEvent
{
    enum class Kind {
        Line,               // a line received from the peer
        ServerConnected,    // a peer connected to the listening side
        ServerError,        // the listening side's connection failed; text is the error
        ServerDisconnected, // the listening side's connection has ended
        ClientEnded         // the connection this copy made was closed by the peer or failed
    };
    Kind kind = Kind::Line;
    QByteArray text;
    bool operator==(const PeerEvent &) const = default;
};

// The TCP link to the other copy: a listening side that serves one peer at a time, a
// connecting side, and the pending line, one slot for a line that waits to be sent.
//
// Events are applied one at a time and in order: an event that comes while another is
// being applied (say, while its message box runs a nested event loop), or while the
// game is not ready to take one, waits until it is, and meanwhile no more is read from
// the connection than a bounded buffer holds.
class PeerLink : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const PeerEvent &)>;
    // How long refuseServedPeer() refuses an address: a minute, as the window says.
    static constexpr int kRefusalMs = 60000;

    using QObject::QObject;
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Whether the handler takes an event now; while it says no, events wait here. Once it
    // may again, resume() hands on what waits.
    void setReady(std::function<bool()> ready) { m_ready = std::move(ready); }
    void resume() { applyEvents(); }

    // Starts listening; nothing happens when already listening. Throws GameError,
    // leaving no socket open. Where the address to listen on is a name still being
    // looked up, listening starts once it is found, or listeningFailed says why not.
    virtual void listen() = 0;
    // Stops listening and closes the accepted connection without a word to the peer;
    // its end is then reported quietly (no error, but ServerDisconnected).
    virtual void stopListening() = 0;
    virtual bool isListening() const = 0;
    // The address of the peer the listening side serves now, which holds its one place;
    // empty when there is none.
    virtual QString servedPeer() const = 0;
    // Closes the listening side's connection without a word to the peer, its end
    // reported as any other, and for kRefusalMs closes every new connection from that
    // address at once. Listening goes on.
    virtual void refuseServedPeer() = 0;

    // Starts a connection attempt that ends with attemptFinished within the time limit.
    virtual void connectToHost(const QString &host, quint16 port) = 0;
    // Ends an attempt under way quietly: attemptFinished is not emitted, and no
    // connection is left behind.
    virtual void abortConnect() = 0;
    // The connection just made starts to take the pending line and to read lines; until
    // then nothing is sent or read on it.
    virtual void startReceiving() = 0;
    // Closes the connection this copy made; true when one was open.
    virtual bool disconnectClient() = 0;
    virtual bool isClientConnected() const = 0;

    // The pending line: set replaces a line still pending, which is then never sent. A
    // connection takes it as soon as it can and sends it with CR LF.
    virtual void setPending(const QByteArray &line) = 0;
    virtual void dropPending() = 0;
    // Empties the text and drops the line.
    virtual void resetPending() = 0;

signals:
    // A connection attempt has ended: error is empty when it succeeded.
    void attemptFinished(const QString &error);
    // Listening has started on this address (empty for every IPv4 and IPv6 address) and
    // port, or has stopped.
    void listeningStarted(const QString &address, quint16 port);
    void listeningStopped();
    // Listening asked for earlier could not start.
    void listeningFailed(const QString &reason);
    // The listening side took a peer, or the peer it served is gone.
    void servedPeerChanged();

protected:
    // Queues an event and applies what waits, unless an event is being applied already.
    void post(PeerEvent event);
    // Applies the queued events, then whatever pullEvents adds, one at a time.
    void applyEvents();
    // Adds the next events from the connections to the queue; false when there are none.
    virtual bool pullEvents() { return false; }
    void queue(PeerEvent event) { m_events.push_back(std::move(event)); }

private:
    Handler m_handler;
    std::function<bool()> m_ready;
    std::deque<PeerEvent> m_events;
    bool m_applying = false;
};
