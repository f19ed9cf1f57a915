/*
 * Starts a private X server and drives the programs on it through command-line tools, each run as
 * a process of its own with DISPLAY set to that server. start() has to succeed first, since it
 * fills in the display name that run() hands to the tools. Windows are passed around as the id
 * strings xdotool prints, and the waits poll the list of visible windows until it changes or the
 * timeout ends.
 */
#include "xsession.h"

#include "window/boardsize.h"

#include "system.h"

#include <QTest>

XSession::~XSession()
{
    endProcess(m_xvfb);
}

bool XSession::start(QString *why)
{
    // The server picks a free display itself and names it on its standard output once it
    // takes clients: a number chosen here could be taken by another test's server
    // meanwhile, whose socket would then pass for this one's.
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
    if (!m_xvfb.waitForStarted(kTimeout)) {
        *why = QStringLiteral("Xvfb is not installed");
        return false;
    }
    // A server that exits at once ends the wait too, so its failure does not cost the whole
    // timeout. That is why the line is looked for again below: a true result alone does not mean a
    // display was named.
    const bool named = QTest::qWaitFor(
        [&] { return m_xvfb.canReadLine() || m_xvfb.state() != QProcess::Running; }, kTimeout);
    if (!named || !m_xvfb.canReadLine()) {
        *why = QStringLiteral("no Xvfb display could be started: ")
               + QString::fromLocal8Bit(m_xvfb.readAllStandardError().trimmed());
        return false;
    }
    // The server prints the bare number: "7" and a newline become ":7".
    m_display = QLatin1Char(':') + QString::fromLatin1(m_xvfb.readLine().trimmed());
    // run() gives nothing for a tool that cannot be started, so an empty version means there is no
    // xdotool.
    if (xdotool({"version"}).isEmpty()) {
        *why = QStringLiteral("xdotool is missing");
        return false;
    }
    return true;
}

QByteArray XSession::run(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    p.setProcessEnvironment(env);
    p.start(tool, arguments);
    // False also when the tool did not start; the output is then empty. Exit codes are not looked
    // at, so callers judge by the text alone.
    if (!p.waitForFinished(kTimeout))
        p.kill();
    return p.readAllStandardOutput();
}

QByteArray XSession::xdotool(const QStringList &arguments)
{
    return run(QStringLiteral("xdotool"), arguments);
}

QByteArray XSession::clipboard()
{
    return run(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"});
}

QStringList XSession::visibleWindows(const QProcess &program)
{
    const QString pid = QString::number(program.processId());
    // One id per line; without skipping empty parts, no windows would read as one window with an
    // empty name.
    return QString::fromLatin1(xdotool({"search", "--onlyvisible", "--pid", pid})).split(u'\n', Qt::SkipEmptyParts);
}

QString XSession::waitForNewWindow(const QProcess &program, const QStringList &known)
{
    QString found;
    // Nothing found is an empty name.
    (void)QTest::qWaitFor([&] {
        for (const QString &w : visibleWindows(program))
            if (!known.contains(w))
                found = w;
        // A program that has ended opens no more windows, so the wait stops early.
        return !found.isEmpty() || program.state() != QProcess::Running;
    }, kTimeout);
    return found;
}

bool XSession::waitForGone(const QProcess &program, const QString &window)
{
    return QTest::qWaitFor([&] { return !visibleWindows(program).contains(window); }, kTimeout);
}

bool XSession::answerBox(const QProcess &program, const QString &mainWindow)
{
    const QString box = waitForNewWindow(program, {mainWindow});
    if (box.isEmpty())
        return false;
    keys(box, {"Return"});
    return waitForGone(program, box);
}

QString XSession::waitForWindowNamed(const QString &name)
{
    QByteArray found;
    // Nothing found is an empty name.
    (void)QTest::qWaitFor([&] {
        found = xdotool({"search", "--onlyvisible", "--name", name}).split('\n').first();
        return !found.isEmpty();
    }, kTimeout);
    return QString::fromLatin1(found);
}

void XSession::keys(const QString &window, const QStringList &sequence)
{
    // The keys go to whichever window has the focus, so it must have arrived before the first one
    // is sent.
    xdotool({"windowfocus", "--sync", window});
    for (const QString &key : sequence) {
        xdotool({"key", "--clearmodifiers", key});
        QTest::qWait(100);
    }
}

void XSession::type(const QString &window, const QString &text)
{
    xdotool({"windowfocus", "--sync", window});
    xdotool({"type", "--delay", "20", text});
}

QMap<QString, int> XSession::geometry(const QString &window)
{
    QMap<QString, int> values;
    for (const QByteArray &line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
        const QList<QByteArray> kv = line.split('=');
        if (kv.size() == 2)
            values[QString::fromLatin1(kv[0])] = kv[1].toInt();
    }
    return values;
}

QString XSession::playOneTry(const QProcess &game)
{
    const QString window = waitForNewWindow(game, {});
    if (window.isEmpty())
        return {};
    // What the window has above the board's height is the menu bar: with a bar of 22 pixels the
    // click lands at y 37, just inside the board.
    const int menuBar = geometry(window)["HEIGHT"] - kBoardHeight;
    xdotool({"mousemove", "--window", window, "60", QString::number(menuBar + 15), "click", "1"});
    keys(window, {"ctrl+a"});
    type(window, QStringLiteral("!rgby"));
    keys(window, {"Return"});
    // The menu opens once every key before it has been handled.
    keys(window, {"alt+b"});
    const QString menu = waitForNewWindow(game, {window});
    keys(menu, {"Escape"});
    if (menu.isEmpty() || !waitForGone(game, menu))
        return {};
    return window;
}
