#pragma once

#include "timeout.h"

#include <QApplication>
#include <QByteArray>
#include <QProcess>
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

// Ends a daemon a test started: SIGTERM, then SIGKILL if it does not end in time.
void endProcess(QProcess &process);

// Why a test cannot make a network of its own: the namespaces were refused (unshare's
// errno), or a tool is not installed. Empty when it can.
QString whyNoNetworkOfItsOwn(int unshareError, const QStringList &tools);

// Puts an empty tmpfs of the test's own mount namespace on a folder of /run, for a daemon's
// files; false, with the reason, when it cannot.
bool mountPrivateRunFolder(const QString &folder, QString *why);

// The test process's own network and mount namespaces, entered in
// main before anything starts a thread: 0, or why they were refused.
int enterNamespacesOfItsOwn();

// The main of a test on a network of its own: its class is made with
// enterNamespacesOfItsOwn()'s result.
#define KODARIX_TEST_MAIN_WITH_OWN_NETWORK(TestClass)                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        const int unshareError = enterNamespacesOfItsOwn();                                        \
        QApplication app(argc, argv);                                                              \
        TestClass test(unshareError);                                                              \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
