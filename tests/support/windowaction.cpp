/*
 * Opens an X connection of its own for one act on a window: destroys it outright, or sends it the
 * message with which a window manager asks for a close. The result tells that the request could be
 * made, not that the window closed.
 */
#include "windowaction.h"

#include "desktop/xatoms.h"

#include <xcb/xcb.h>

#include <cstdlib>

bool actOnWindow(const QString &display, const QString &window, WindowAction action)
{
    xcb_connection_t *connection = xcb_connect(display.toLatin1().constData(), nullptr);
    // The id is decimal text; anything that is no number becomes 0 and is refused.
    const auto id = xcb_window_t(window.toUInt());
    const bool ok = !xcb_connection_has_error(connection) && id != 0;
    if (ok && action == WindowAction::Destroy) {
        xcb_destroy_window(connection, id);
    } else if (ok) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = internAtom(connection, "WM_PROTOCOLS");
        event.data.data32[0] = internAtom(connection, "WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    }
    // A round trip: the server has handled the request when the reply comes.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    return ok;
}

