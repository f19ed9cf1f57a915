#pragma once

#include <QObject>

#include <functional>
#include <thread>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP reach the event loop as a close request, through a socket
// pair and a QSocketNotifier. A second of them within kSecondSignalMs ends the program
// once its last words are said (at once where there are none), whatever the main thread
// is doing. One object at
// a time; its end restores the signals' default actions.
class UnixSignals : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSecondSignalMs = 5000;

    // While one lives, a second signal does not end the program at once: it ends it when
    // the last of them has gone, so that what must not be cut in half (a save) is done
    // first.
    class Deferral
    {
    public:
        Deferral();
        ~Deferral();
        Deferral(const Deferral &) = delete;
        Deferral &operator=(const Deferral &) = delete;
    };

    explicit UnixSignals(QObject *parent = nullptr);
    ~UnixSignals() override;

    // The close question has been answered: the next signal asks again, however soon it
    // comes.
    static void closeAnswered();

    // What must be done before a second signal ends the program, such as taking back the
    // router's forwarding. It runs on a thread of its own, whatever the window's thread is
    // doing, and has kLastWordsBoundS: the program then ends regardless.
    void setLastWords(std::function<void()> words);
    static constexpr unsigned kLastWordsBoundS = 8;

signals:
    void closeRequested(int signal);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
    std::thread m_lastWords;
};
