#pragma once

#include <QList>

// What a program's start gives its windows, for an application a test made itself: our
// texts and Qt's own in the player's language, and the Wine project's fonts.
void prepareInterface();

// The Wine project's Tahoma and MS Sans Serif where they are installed, added as
// application fonts, which a test can take away again by the ids returned.
QList<int> addWineFonts();
