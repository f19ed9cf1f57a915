#pragma once

#include "timeout.h"

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

// An Xvfb display of a test's own, and the windows of the programs on it, driven with
// xdotool as a player would with the keyboard.
class XSession
{
public:
    ~XSession();

    // Starts Xvfb on a free display that the server picks itself; false, with the reason,
    // when it cannot.
    bool start(QString *why);
    const QString &display() const { return m_display; }

    QByteArray xdotool(const QStringList &arguments);
    // What the display's clipboard holds, read as another program would (xclip).
    QByteArray clipboard();
    QStringList visibleWindows(const QProcess &program);
    // A visible window of the program that is not among those known.
    QString waitForNewWindow(const QProcess &program, const QStringList &known);
    bool waitForGone(const QProcess &program, const QString &window);
    // Waits for the next message box of the program and answers it with Enter.
    bool answerBox(const QProcess &program, const QString &mainWindow);
    // A visible window of any program with exactly this title.
    QString waitForWindowNamed(const QString &name);
    void keys(const QString &window, const QStringList &sequence);
    void type(const QString &window, const QString &text);
    QMap<QString, int> geometry(const QString &window);
    // Waits for the game's window and plays "!rgby" in it, so that the game has changed;
    // the window, or empty when that failed.
    QString playOneTry(const QProcess &game);

private:
    // Runs an X tool on the display and gives what it printed.
    QByteArray run(const QString &tool, const QStringList &arguments);

    QProcess m_xvfb;
    QString m_display;
};

// Starts the session's X server, or skips the test that says it, with the reason.
#define START_X_OR_SKIP(session)                                                                   \
    do {                                                                                           \
        QString whyNot;                                                                            \
        if (!(session).start(&whyNot))                                                             \
            QSKIP(qPrintable(whyNot));                                                             \
    } while (false)
