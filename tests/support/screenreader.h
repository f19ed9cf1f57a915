#pragma once

#include "timeout.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// What the programs' windows say to a screen reader, read as one reads it: over an
// accessibility bus (AT-SPI) of the test's own, with a D-Bus session bus of its own
// in front of it, from the tree of objects each program publishes there.
class ScreenReader
{
public:
    ~ScreenReader();

    // Starts the session bus, the accessibility bus and its registry; false, with the
    // reason, when it cannot.
    bool start(QString *why);
    // What a program needs in its environment to publish its windows on these buses,
    // as "NAME=VALUE" entries.
    QStringList environment() const;

    // The names of everything the windows of the process show now, in the order of the
    // tree; empty, with lastError() saying why, when they cannot be read.
    QStringList texts(qint64 pid);
    // The first of them that starts with prefix; empty when none does.
    QString textStartingWith(qint64 pid, const QString &prefix);
    // Why the last read found nothing.
    const QString &lastError() const { return m_error; }

private:
    struct Reference
    {
        QString service;
        QString path;
    };
    // The objects' names under one object, the shown ones, depth first; false when a
    // call failed.
    bool collect(const Reference &object, QStringList &names, int depth);
    // The objects it holds, added to found; false when the call failed.
    bool children(const Reference &object, QList<Reference> *found);
    // Whether a call succeeded; when it did not, lastError() says what failed.
    bool called(const QString &what, const QString &error);

    QTemporaryDir m_dir;
    QProcess m_sessionBus;
    QProcess m_launcher;
    QProcess m_registry;
    QString m_sessionAddress;
    QString m_accessibilityAddress;
    QString m_connection; // the accessibility bus's, by its name in QtDBus
    QString m_error;
};

// Starts the screen reader's buses, or skips the test that says it, with the reason.
#define START_SCREEN_READER_OR_SKIP(reader)                                                        \
    do {                                                                                           \
        QString whyNot;                                                                            \
        if (!(reader).start(&whyNot))                                                              \
            QSKIP(qPrintable(whyNot));                                                             \
    } while (false)
