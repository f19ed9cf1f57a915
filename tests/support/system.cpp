#include "system.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

bool runTool(const QString &program, const QStringList &arguments, QString *why)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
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
