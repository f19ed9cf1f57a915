#pragma once

#include <QClipboard>
#include <QString>

#include <chrono>

// The clipboard's text (or the selection's), as a paste takes it, read within a bound
// whoever owns it. Qt's own read waits five seconds per format for an owner that does not
// answer; under X11 this one asks once, for UTF-8 text and then Latin-1, on a connection of
// its own. Elsewhere, and when this program owns it, Qt's read, which then never waits.
// For the window's thread.
struct ClipboardText
{
    QString text;
    bool answered = true; // false: the owner did not answer within the bound
};

ClipboardText readClipboard(QClipboard::Mode mode, std::chrono::milliseconds bound);
