/*
 * Runs real executables as child processes, each in a temporary directory, and examines them from
 * outside through their files, /proc and resource limits. Both constructors end in start(), which
 * prepares the environment and waits for the launch. The destructor kills a process that still
 * runs and waits for its end before the directory is removed.
 */
#include "program.h"

#include <QDir>
#include <QSet>
#include <QFile>
#include <QTcpServer>

#include <sys/resource.h>

quint16 freePort()
{
    // Listening without a port number lets the system choose one. The probe closes on return, so
    // the port is free but not reserved and is meant for use right away.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

namespace {

void start(QProcess &process, const QString &binary, const QString &directory, const QString &display,
           const QStringList &arguments, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform chosen for the test itself must not pass to the child, which has to open on the
    // given display. Removing it before the loop lets a caller still set it on purpose.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), display);
    for (const QString &setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(directory);
    // The child's errors appear in the test's own output, while its standard output stays readable
    // through process.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(binary, arguments);
    process.waitForStarted(kTimeout);
}

} // namespace

Program::Program(const QString &display, quint16 port, const QString &bind, const QStringList &environment)
{
    start(process, QStringLiteral(KODARIX_BINARY), dir.path(), display,
          {"--port", QString::number(port), "--bind", bind}, environment);
}

Program::Program(const QString &binary, const QString &display, const QStringList &arguments,
                 const QStringList &environment, const std::function<void(const QString &)> &prepare)
{
    if (prepare)
        prepare(dir.path());
    // The settings folder is appended last, so it replaces an XDG_CONFIG_HOME in the caller's
    // list.
    start(process, binary, dir.path(), display, arguments,
          environment + QStringList{QStringLiteral("XDG_CONFIG_HOME=") + dir.path()});
}

QString Program::game()
{
    return QStringLiteral(KODARIX_BINARY);
}

long Program::residentKib() const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
    if (process.state() == QProcess::NotRunning || !status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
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
    // waitForFinished() returns false for a process that has already ended, so the state is asked
    // first.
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

bool Program::leaveFreeDescriptors(int free)
{
    const auto pid = pid_t(process.processId());
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    QSet<int> taken;
    // QDir::System is needed because descriptors of sockets and pipes are links to no existing
    // file, which the listing would otherwise leave out.
    for (const QString &name : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        taken.insert(name.toInt());
    // The limit bounds the descriptor number, not how many are open, so gaps count as free. With
    // 0, 1, 2 and 5 open and free = 2, the walk passes 3 and 4 and stops at 6; a limit of 6 then
    // allows just 3 and 4.
    int number = 0;
    for (int unused = 0;; ++number) {
        if (taken.contains(number))
            continue;
        if (unused++ == free)
            break;
    }
    rlimit limit{};
    if (::prlimit(pid, RLIMIT_NOFILE, nullptr, &limit) != 0)
        return false;
    // Only the soft limit changes; the hard limit keeps the value just read.
    limit.rlim_cur = rlim_t(number);
    return ::prlimit(pid, RLIMIT_NOFILE, &limit, nullptr) == 0;
}
