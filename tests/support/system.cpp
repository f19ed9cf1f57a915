/*
 * Runs system tools and sets up the private network and mount namespaces that some tests need.
 * Entering the namespaces comes first; its result goes to whyNoNetworkOfItsOwn(), which turns a
 * refusal or a missing tool into a reason. Mounting a private folder is only right after that
 * entry has succeeded. Failures come back as values or text, so the caller decides what to do.
 */
#include "system.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

bool runTool(const QString &program, const QStringList &arguments, QString *why)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // A time-out, a crash and a non-zero exit code all count as failure, and the merged channels
    // put the tool's error text into the reason.
    if (p.waitForFinished(kTimeout) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    *why = QStringLiteral("%1 %2: %3").arg(program, arguments.join(u' '), QString::fromLocal8Bit(p.readAll()));
    return false;
}

QByteArray toolOutput(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(kTimeout)) {
        // A tool that overruns is killed, and what it had printed by then is still returned.
        p.kill();
        p.waitForFinished(kTimeout);
    }
    return p.readAllStandardOutput();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool isInstalled(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty()
        || !QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}).isEmpty();
}

void endProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(kTimeout))
        process.kill();
    // Collects the process after a kill; when SIGTERM was enough, this returns at once.
    process.waitForFinished(kTimeout);
}

QString whyNoNetworkOfItsOwn(int unshareError, const QStringList &tools)
{
    // A refusal is reported before any tool is looked for, and of several missing tools only the
    // first is named.
    if (unshareError != 0)
        return QStringLiteral("no network namespace of the test's own: %1")
            .arg(QString::fromLocal8Bit(std::strerror(unshareError)));
    for (const QString &tool : tools)
        if (!isInstalled(tool))
            return QStringLiteral("%1 is not installed").arg(tool);
    return {};
}

bool mountPrivateRunFolder(const QString &folder, QString *why)
{
    // Mounts can be shared between namespaces, and a new namespace inherits that. Making the whole
    // tree private first keeps the tmpfs from appearing in the system's own /run. Each step runs
    // only if the one before it succeeded, so errno belongs to the step that failed.
    if (QDir().mkpath(folder) && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && mount("kodarix-test", qPrintable(folder), "tmpfs", 0, nullptr) == 0)
        return true;
    *why = QStringLiteral("no private %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

int enterNamespacesOfItsOwn()
{
    // unshare() moves only the calling thread, and threads started later inherit its namespaces;
    // one already running would stay in the old ones.
    return unshare(CLONE_NEWNET | CLONE_NEWNS) == 0 ? 0 : errno;
}
