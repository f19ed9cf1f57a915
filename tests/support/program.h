#pragma once

#include "timeout.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A port on 127.0.0.1 that nothing listens on just now.
quint16 freePort();

// One of the real programs on a display, in a working directory of its own. It is
// killed at the end if it still runs.
class Program
{
public:
    // The game, listening on the port of the address.
    Program(const QString &display, quint16 port, const QString &bind = QStringLiteral("127.0.0.1"),
            const QStringList &environment = {});
    // Any program, with its arguments, and with a settings folder of its own as well.
    // Each entry of the environment is "NAME=VALUE"; prepare, when given, is called with
    // the working directory before the program starts.
    Program(const QString &binary, const QString &display, const QStringList &arguments,
            const QStringList &environment = {}, const std::function<void(const QString &)> &prepare = {});
    // The game's program file.
    static QString game();
    ~Program();

    // Its resident memory now, in KiB; -1 when it has ended.
    long residentKib() const;

    // Lowers its limit of open descriptors so that exactly `free` more may be opened.
    bool leaveFreeDescriptors(int free);

    // The program may have ended already, while the test ran events.
    bool waitForExit(int timeout = kTimeout);

    QString file(const QString &name) const;
    QByteArray read(const QString &name) const;

    QTemporaryDir dir;
    QProcess process;
};
