#include "program.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

Program::Program(const QString &display, quint16 port, const QString &bind, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), display);
    for (const QString &setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(KODARIX_BINARY), {"--port", QString::number(port), "--bind", bind});
    process.waitForStarted(kTimeout);
}

Program::~Program()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(kTimeout);
    }
}

bool Program::waitForExit(int timeout)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeout);
}

QString Program::file(const QString &name) const
{
    return QDir(dir.path()).filePath(name);
}

QByteArray Program::read(const QString &name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
