/*
 * Hands files to xdg-open and starts companion programs that lie beside this one, waiting for
 * neither to end. open() runs the opener as a child process and learns of a failure from its
 * signals. startCompanion() first asks whether the companion is running and starts it only if not.
 * Failures go to the caller's callback as text.
 */
#include "platform/qtdesktop.h"

#include "platform/companions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString starting(const QString &programName, const QString &workingDirectory)
{
    // The name is resolved against the program's own directory, not the working directory or PATH.
    const QFileInfo program(QDir(QCoreApplication::applicationDirPath()), programName);
    if (!program.isFile() || !program.isExecutable())
        return QCoreApplication::translate("Desktop", "%1 staat niet naast het spel (%2).")
            .arg(programName, program.absolutePath());
    QProcess process;
    process.setProgram(program.absoluteFilePath());
    process.setWorkingDirectory(workingDirectory);
    // Detached, the companion outlives both this local QProcess and the program; success says only
    // that it started.
    if (!process.startDetached())
        return process.errorString();
    return {};
}

} // namespace

QtDesktop::~QtDesktop()
{
    // A QProcess kills its running program when destroyed, and QObject would destroy these
    // children next. Without a parent they stay behind, and disconnected they no longer report to
    // this object.
    for (QProcess *opener : findChildren<QProcess *>()) {
        opener->disconnect();
        // Not killed: the opener may be the program showing the file.
        opener->setParent(nullptr);
    }
}

void QtDesktop::open(const QString &fileName, QObject *context, Failed failed)
{
    const QFileInfo file(QDir(m_directory), fileName);
    // A missing file is no error of ours: without this check some desktops would show
    // their own complaint.
    if (!file.exists())
        return;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return failed(QCoreApplication::translate(
            "Desktop", "Deze computer heeft geen programma om bestanden te openen (xdg-open)."));

    auto *process = new QProcess(this);
    process->setProgram(opener);
    // Encoding keeps special characters from being read as URL syntax: "a b#1.txt" ends the URL as
    // a%20b%231.txt.
    process->setArguments({QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // Becomes null when the context is destroyed, so a late failure does not call back into a dead
    // object.
    const QPointer<QObject> alive(context);
    const auto report = [process, alive, failed](const QString &why) {
        // Deletion waits for the event loop because this runs inside a signal of the process
        // itself.
        process->deleteLater();
        if (alive && !why.isEmpty())
            failed(why);
    };
    connect(process, &QProcess::finished, this, [process, report](int exitCode, QProcess::ExitStatus status) {
        report(status == QProcess::NormalExit && exitCode == 0
                   ? QString()
                   : QCoreApplication::translate("Desktop", "xdg-open kon het bestand niet openen (%1).")
                         .arg(status == QProcess::NormalExit ? QString::number(exitCode) : process->errorString()));
    });
    // A failed start emits no finished(), so it is reported here. A crash emits both signals and
    // is left to finished(), which avoids a second report.
    connect(process, &QProcess::errorOccurred, this, [process, report](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            report(process->errorString());
    });
    process->start();
}

void QtDesktop::startCompanion(const QString &programName, const QString &workingDirectory, QObject *context,
                               Failed failed)
{
    askRunningCompanion(programName, workingDirectory, context, [programName, workingDirectory, failed](bool running) {
        if (running)
            return;
        if (const QString error = starting(programName, workingDirectory); !error.isEmpty())
            failed(error);
    });
}
