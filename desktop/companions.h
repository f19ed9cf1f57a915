#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

// One companion of each kind per working folder: a companion's window listens for the
// game's "show yourself", which the game sends before it starts another.

// Makes the window come to the front whenever the game asks for the companion of this
// name and folder again. The window must outlive nothing: the listener is its child.
void showOnRequest(QWidget *window, const QString &programName, const QString &folder);

// Asks the companion of this name running for the folder to show its window. Returns at
// once; answered runs once it is known whether one runs (true) or none does (false),
// unless context is gone by then.
void askRunningCompanion(const QString &programName, const QString &folder, QObject *context,
                         std::function<void(bool running)> answered);
