#pragma once

#include "platform/desktop.h"

#include <QString>

// Desktop on QDesktopServices: the file goes to the desktop's opener as a file URL
// argument, never through a shell.
class QtDesktop : public Desktop
{
public:
    // Files are taken relative to directory.
    explicit QtDesktop(QString directory) : m_directory(std::move(directory)) {}
    bool open(const QString &fileName) override;
    QString startCompanion(const QString &programName, const QString &workingDirectory) override;

private:
    QString m_directory;
};
