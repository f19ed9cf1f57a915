#pragma once

#include "rules/ports.h"
#include "window/tform19.h"

#include <QStringList>

#include <memory>

// Where the window listens for a peer.
struct PeerOptions
{
    quint16 port = kGamePort;
    QString bindAddress; // empty: every IPv4 and IPv6 address
};

// What the command line asks for.
struct CommandLine
{
    bool run = true;    // false: print output and exit with exitCode
    int exitCode = 0;
    QString output;
    PeerOptions peer;
    quint16 chatPort = kChatPort; // the port of the chat the game starts
    bool userData = false; // keep the files in the user's data folder
    bool openPort = false; // the router forwards the listening port, for this run
};

// The user's data folder for the game's files: $XDG_DATA_HOME/kodarix, created when
// missing. Empty when it cannot be made.
QString userDataFolder();
// The same folder, whether it is there or not.
QString userDataPath();

CommandLine parseCommandLine(const QStringList &arguments);

// Creates the main window and starts listening, before anything is shown. When the port
// cannot be bound the message is shown and nothing is returned.
std::unique_ptr<TForm19> startUp(const Services &services);
