#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP reach the event loop as a close request, through a socket
// pair and a QSocketNotifier. A second of them within kSecondSignalMs ends the program at
// once, from the signal handler itself, whatever the main thread is doing. One object at
// a time; its end restores the signals' default actions.
class UnixSignals : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSecondSignalMs = 5000;

    explicit UnixSignals(QObject *parent = nullptr);
    ~UnixSignals() override;

signals:
    void closeRequested(int signal);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
