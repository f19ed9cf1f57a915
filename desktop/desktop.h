#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// Asks the desktop to open a file with its default action, and starts the companion
// programs.
class Desktop
{
public:
    // Why something could not be done, for the player.
    using Failed = std::function<void(const QString &why)>;

    virtual ~Desktop() = default;
    // Returns at once. When no program opens the file (the desktop has no opener, or its
    // opener gives up), failed runs, at once or later, unless context is gone by then. A
    // missing file is passed over quietly, and counts as opened.
    virtual void open(const QString &fileName, QObject *context, Failed failed) = 0;
    // Brings the window of the companion (a program of ours that lies beside this one)
    // that runs for the working directory with these arguments to the front; where none
    // runs, starts it there with them, without a shell and without waiting. When that
    // fails, failed runs, at once or later, unless context is gone by then.
    virtual void startCompanion(const QString &programName, const QStringList &arguments,
                                const QString &workingDirectory, QObject *context, Failed failed) = 0;
};
