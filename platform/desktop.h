#pragma once

#include <QString>

// Asks the desktop to open a file with its default action, and starts the companion
// programs.
class Desktop
{
public:
    virtual ~Desktop() = default;
    // Returns at once. False when no program could be started to open the file (the
    // desktop has no launcher); a missing file is passed over quietly, and counts as
    // opened.
    virtual bool open(const QString &fileName) = 0;
    // Starts a program of ours that lies beside this one, without a shell and without
    // waiting, in the given working directory. Empty when it started; otherwise why not.
    virtual QString startCompanion(const QString &programName, const QString &workingDirectory) = 0;
};
