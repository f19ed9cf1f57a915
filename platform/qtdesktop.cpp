#include "platform/qtdesktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

bool QtDesktop::open(const QString &fileName)
{
    const QFileInfo file(QDir(m_directory), fileName);
    // A missing file is no error of ours: without this check some desktops would show
    // their own complaint.
    if (!file.exists())
        return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

QString QtDesktop::startCompanion(const QString &programName, const QString &workingDirectory)
{
    const QFileInfo program(QDir(QCoreApplication::applicationDirPath()), programName);
    if (!program.isFile() || !program.isExecutable())
        return QStringLiteral("%1 staat niet naast het spel (%2).").arg(programName, program.absolutePath());
    QProcess process;
    process.setProgram(program.absoluteFilePath());
    process.setWorkingDirectory(workingDirectory);
    if (!process.startDetached())
        return process.errorString();
    return {};
}
