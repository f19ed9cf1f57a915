#pragma once

#include <QtGlobal>

#include <xcb/xcb.h>

// The X atom of this name; 0 when the server does not answer. It waits for the server.
quint32 internAtom(xcb_connection_t *connection, const char *name);

// The same in two steps, for a caller that has better things to do than wait: the
// question now, the answer (0 when there is none) when it is needed.
xcb_intern_atom_cookie_t askAtom(xcb_connection_t *connection, const char *name);
quint32 atomAnswer(xcb_connection_t *connection, xcb_intern_atom_cookie_t question);
