#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

class QWidget;
struct xcb_connection_t;

// Sees what the X window system asks of a top-level window, also while a modal box
// blocks it (Qt then drops a close request on the floor): a close request, and the end
// of the window when another program destroys it. Both are reported from the event
// loop, never from inside the window system's event. Elsewhere than on X it reports
// nothing.
class WindowWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit WindowWatch(QWidget *window);
    ~WindowWatch() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    // The close request is taken: Qt does not see it.
    void closeRequested();
    void windowDestroyed();

private:
    // The atoms are asked for when the watch starts and their answers read at the first
    // client message, by when they are long there: the start never waits for the server.
    void readAtoms();

    QPointer<QWidget> m_window;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_protocolsCookie = 0;
    quint32 m_deleteWindowCookie = 0;
    bool m_atomsRead = false;
    quint32 m_protocols = 0;
    quint32 m_deleteWindow = 0;
};
