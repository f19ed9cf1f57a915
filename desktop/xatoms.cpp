/*
 * Splits the request for an atom from its reply, so that several questions can go out before the
 * first wait.
 */
#include "desktop/xatoms.h"

#include <cstdlib>
#include <cstring>

xcb_intern_atom_cookie_t askAtom(xcb_connection_t *connection, const char *name)
{
    // The 0 has the server create an atom that does not exist yet.
    return xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name);
}

quint32 atomAnswer(xcb_connection_t *connection, xcb_intern_atom_cookie_t question)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, question, nullptr);
    const quint32 atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

quint32 internAtom(xcb_connection_t *connection, const char *name)
{
    return atomAnswer(connection, askAtom(connection, name));
}
