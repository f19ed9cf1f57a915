#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A port on 127.0.0.1 that nothing listens on just now.
quint16 freePort();

// One copy of the real game on a display, in a working directory of its own. It is
// killed at the end if it still runs.
class Program
{
public:
    static constexpr int kTimeout = 15000;

    Program(const QString &display, quint16 port, const QString &bind = QStringLiteral("127.0.0.1"),
            const QStringList &environment = {});
    ~Program();

    // The program may have ended already, while the test ran events.
    bool waitForExit(int timeout = kTimeout);

    QString file(const QString &name) const;
    QByteArray read(const QString &name) const;

    QTemporaryDir dir;
    QProcess process;
};
