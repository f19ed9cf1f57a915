/*
 * Reads the text of the clipboard or the selection within a time limit, over an X connection of
 * its own. readClipboard leaves the work to Qt when this program owns the text, when the platform
 * is not X11 or when the connection could not be set up. Otherwise Requestor asks the owner to
 * convert its text, waits for the notice and fetches the result from a property on its own window.
 * All reads share that window and property, so they must run one after another.
 */
#include "desktop/clipboardtext.h"

#include "desktop/xatoms.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <poll.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// The largest text taken: a property read in one request. Larger ones come in pieces
// (INCR) and are taken as nothing: no code is that long.
constexpr uint32_t kMaxLongs = 64 * 1024 / 4;

// Replies and events from xcb are allocated with malloc and belong to the receiver, so they are
// released with free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A connection of our own, with a window to receive the text on; made at the first read.
class Requestor
{
public:
    Requestor()
    {
        // xcb_connect returns an object even when it fails, so the error has to be asked for, and
        // the destructor can disconnect in either case.
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        // Never mapped, so never seen: it is there to hold the property and to receive the notice.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
        // The four questions go out together: one wait for the server, not four.
        const xcb_intern_atom_cookie_t clipboard = askAtom(m_connection, "CLIPBOARD");
        const xcb_intern_atom_cookie_t utf8 = askAtom(m_connection, "UTF8_STRING");
        const xcb_intern_atom_cookie_t incr = askAtom(m_connection, "INCR");
        const xcb_intern_atom_cookie_t property = askAtom(m_connection, "KODARIX_CLIPBOARD");
        m_clipboard = atomAnswer(m_connection, clipboard);
        m_utf8 = atomAnswer(m_connection, utf8);
        m_incr = atomAnswer(m_connection, incr);
        m_property = atomAnswer(m_connection, property);
        // XCB_ATOM_NONE is 0, so one missing atom is enough to leave the requestor not ready.
        m_ready = m_window != 0 && m_clipboard && m_utf8 && m_incr && m_property;
    }
    ~Requestor() { xcb_disconnect(m_connection); }
    Requestor(const Requestor &) = delete;
    Requestor &operator=(const Requestor &) = delete;

    bool ready() const { return m_ready; }

    ClipboardText read(QClipboard::Mode mode, Clock::time_point deadline)
    {
        const xcb_atom_t selection = mode == QClipboard::Selection ? xcb_atom_t(XCB_ATOM_PRIMARY) : m_clipboard;
        // Answers to an earlier read that came too late go unread.
        while (xcb_generic_event_t *stale = xcb_poll_for_event(m_connection))
            std::free(stale);
        // The X server answers this itself, so an owner that hangs does not hold it up.
        const Reply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr),
            &std::free);
        // No owner means there is no text, which is a full answer: answered stays true.
        if (!owner || owner->owner == XCB_NONE)
            return {};
        // Both kinds share one deadline: with a bound of 500 ms, an owner that takes 300 ms to
        // refuse UTF-8 leaves 200 ms for Latin-1.
        for (const xcb_atom_t target : {m_utf8, xcb_atom_t(XCB_ATOM_STRING)}) {
            xcb_convert_selection(m_connection, m_window, selection, target, m_property, XCB_CURRENT_TIME);
            // xcb buffers requests; without the flush the question might not have left while we
            // wait for its answer.
            xcb_flush(m_connection);
            const int answer = waitForAnswer(deadline);
            // After a timeout or a lost connection the second kind is not tried, for it could not
            // be answered either.
            if (answer < 0)
                return {QString(), false};
            if (answer > 0)
                return {takeText(target), true};
        }
        return {};
    }

private:
    // 1: the text is in our property; 0: the owner has none of that kind; -1: no answer
    // by the deadline.
    int waitForAnswer(Clock::time_point deadline)
    {
        for (;;) {
            // The queue is emptied before the poll: xcb may already have read events from the
            // socket, and poll would not see those.
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const Reply<xcb_generic_event_t> owned(event, &std::free);
                // The top bit marks an event sent by a client, as the owner's notice is: 159
                // becomes 31, which is XCB_SELECTION_NOTIFY.
                if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                    continue;
                const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
                if (notify->requestor == m_window)
                    return notify->property == XCB_NONE ? 0 : 1;
            }
            if (xcb_connection_has_error(m_connection))
                return -1;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // Whole milliseconds, so 0.8 ms left counts as none. The test also keeps a negative
            // number from poll, which would then wait without limit.
            if (left <= 0)
                return -1;
            pollfd socket{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            // The result is not needed: data, a timeout and an interruption all lead back to the
            // checks above.
            poll(&socket, 1, int(left));
        }
    }

    QString takeText(xcb_atom_t target)
    {
        // The 1 has the server delete the property once it is read to its end. Lengths are in
        // units of four bytes, so kMaxLongs, 16384, allows 65536 bytes.
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY,
                                                    0, kMaxLongs),
                                   nullptr),
            &std::free);
        // Format 8 means single bytes; values of 16 or 32 bits are not text in either encoding.
        if (!reply || reply->type == m_incr || reply->format != 8)
            return {};
        const auto *bytes = static_cast<const char *>(xcb_get_property_value(reply.get()));
        const int length = xcb_get_property_value_length(reply.get());
        return target == m_utf8 ? QString::fromUtf8(bytes, length) : QString::fromLatin1(bytes, length);
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    bool m_ready = false;
};

} // namespace

ClipboardText readClipboard(QClipboard::Mode mode, std::chrono::milliseconds bound)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Our own text must not be asked for over the second connection: this thread would have to
    // answer while it sits waiting in poll.
    const bool own = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    if (own || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return {clipboard->text(mode), true};
    // Kept until the program ends; if the setup fails, it is not tried again and later reads go to
    // Qt too.
    static Requestor requestor;
    if (!requestor.ready())
        return {clipboard->text(mode), true};
    return requestor.read(mode, Clock::now() + bound);
}
