#pragma once

#include "timeout.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTest>

// Runs a system tool to its end; false, with the command and what it printed, when it
// fails.
bool runTool(const QString &program, const QStringList &arguments, QString *why);

// What a system tool prints on its standard output, run to its end.
QByteArray toolOutput(const QString &program, const QStringList &arguments);

// Writes the bytes to a file, such as a kernel setting under /proc.
bool writeFile(const QString &path, const QByteArray &bytes);

// Whether a system program is installed, in the PATH or in /usr/sbin or /sbin.
bool isInstalled(const QString &program);

// Waits for a condition that a tool reads from outside the test, with events running,
// for at most kTimeout.
template <typename Condition>
bool waitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kTimeout) {
        if (condition())
            return true;
        QTest::qWait(100);
    }
    return condition();
}
