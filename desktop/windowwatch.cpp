/*
 * Filters the application's native X events for one window. The constructor sends two atom
 * questions and installs the filter; the first client message for the window collects the answers,
 * which then tell a close request from other messages. What is recognised goes out as a queued
 * signal, so receivers run after the filter has returned.
 */
#include "desktop/windowwatch.h"

#include "desktop/xatoms.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

WindowWatch::WindowWatch(QWidget *window) : QObject(window), m_window(window)
{
    // Null on a platform other than X: no filter is installed and m_connection stays null.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    m_connection = x11->connection();
    m_protocolsCookie = askAtom(m_connection, "WM_PROTOCOLS").sequence;
    m_deleteWindowCookie = askAtom(m_connection, "WM_DELETE_WINDOW").sequence;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowWatch::~WindowWatch()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    // Answers nobody collected would otherwise stay stored in the connection.
    if (m_connection && !m_atomsRead) {
        xcb_discard_reply(m_connection, m_protocolsCookie);
        xcb_discard_reply(m_connection, m_deleteWindowCookie);
    }
}

void WindowWatch::readAtoms()
{
    if (m_atomsRead)
        return;
    // A cookie's reply can be fetched only once, so this also guards the destructor's discard.
    m_atomsRead = true;
    m_protocols = atomAnswer(m_connection, {m_protocolsCookie});
    m_deleteWindow = atomAnswer(m_connection, {m_deleteWindowCookie});
}

bool WindowWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // internalWinId() does not create a native window, as winId() would.
    if (eventType != "xcb_generic_event_t" || !m_window || !m_window->internalWinId())
        return false;
    const auto ourWindow = xcb_window_t(m_window->internalWinId());
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent by another client: 161 & ~0x80 gives 33, XCB_CLIENT_MESSAGE.
    switch (event->response_type & ~0x80) {
    case XCB_CLIENT_MESSAGE: {
        const auto *client = static_cast<const xcb_client_message_event_t *>(message);
        if (client->window != ourWindow)
            return false;
        readAtoms();
        if (client->format != 32 || client->type != m_protocols
            || client->data.data32[0] != m_deleteWindow)
            return false;
        QMetaObject::invokeMethod(this, &WindowWatch::closeRequested, Qt::QueuedConnection);
        return true;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(message);
        if (destroyed->window == ourWindow)
            QMetaObject::invokeMethod(this, &WindowWatch::windowDestroyed, Qt::QueuedConnection);
        // Qt must still see the destruction, unlike the close request above.
        return false;
    }
    default:
        return false;
    }
}
