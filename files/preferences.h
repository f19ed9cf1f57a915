#pragma once

#include "rules/level.h"

#include <QString>

// The player's choices that outlast a game, kept per user and shared by the game and its
// companions.
namespace Preferences {

// Every coloured cell also shows its colour letter; off unless the player chose it.
bool colourLetters();
void setColourLetters(bool on);

// The router forwards the listening port, so that a player elsewhere on the internet can
// connect; off unless the player chose it.
bool openPort();
void setOpenPort(bool on);

// The games with another player form a match of rounds; off unless the player chose it.
bool match();
void setMatch(bool on);

// The level of the next game against the computer, which the assistant's new code and
// hint follow too; the default level unless the player chose another.
Level level();
void setLevel(const Level &level);

// The clips and the beep are heard; on unless the player turned them off.
bool sound();
void setSound(bool on);

// When the computer breaks the player's code, the player gives the pegs; off unless the
// player chose it.
bool selfScoring();
void setSelfScoring(bool on);

// The name the chat's partner sees; empty until the player gave one.
QString chatName();
void setChatName(const QString &name);

// The file that keeps the results of finished games, beside the preferences.
QString resultsFile();
// Where the results of finished games wait while that file cannot take them: the user's
// data folder, which a read-only or full settings folder does not hold up.
QString resultsWaitingFolder();

} // namespace Preferences
