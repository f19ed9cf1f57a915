#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

// One companion of each kind per working folder, and per the arguments the game starts it
// with (a chat on a port of its own): a companion's window listens on a local socket in a
// folder that only this user may use, answers the game's "show yourself" as the companion
// it is, and comes to the front. The game counts a companion as running only when it
// answers so, within kCompanionAnswerMs.

inline constexpr int kCompanionAnswerMs = 2000;

// Makes the window answer as the companion of this name, arguments and folder, and come
// to the front whenever the game asks for it again. The listener is the window's child.
void showOnRequest(QWidget *window, const QString &programName, const QStringList &arguments,
                   const QString &folder);

// Asks the companion of this name and arguments running for the folder to show its
// window. Returns at once; answered runs once it is known whether one runs (true: one
// answered as that companion) or none does (false: nothing answered as one in time),
// unless context is gone by then.
void askRunningCompanion(const QString &programName, const QStringList &arguments, const QString &folder,
                         QObject *context, std::function<void(bool running)> answered);

// The local socket names the companion may listen on, in the order it tries them and the
// game asks them: the first is taken unless something that is no socket stands in its
// place. Empty when there is no folder only this user may use: the runtime folder the
// session gives, or one of the user's own in the temporary folder, each owned by the
// user with no access for others, in which the name fits a local socket's address.
QStringList companionNames(const QString &programName, const QStringList &arguments, const QString &folder);
