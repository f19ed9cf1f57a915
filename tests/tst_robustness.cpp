// What a player, a peer, the window system or the system may do to the real program at
// the worst moment: it never loses a close request or the game, and never locks up.
#include "desktop/xatoms.h"
#include "program.h"
#include "timeout.h"
#include "windowaction.h"
#include "window/boardsize.h"
#include "xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>

#include <sys/resource.h>

namespace {

// Another client on the display that takes the clipboard and never answers a request for
// its contents.
class SilentClipboardOwner
{
public:
    explicit SilentClipboardOwner(const QString &display)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        m_clipboard = internAtom(m_connection, "CLIPBOARD");
        m_owns = takeAgain();
    }
    ~SilentClipboardOwner() { xcb_disconnect(m_connection); }
    bool owns() const { return m_owns; }

    // Takes the clipboard again, as an owner does when something new is copied.
    bool takeAgain()
    {
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        const auto reply = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr);
        const bool owns = reply && reply->owner == m_window;
        std::free(reply);
        return owns;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = 0;
    bool m_owns = false;
};

} // namespace

class TestRobustness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        START_X_OR_SKIP(m_x);
    }

    // A peer that sends code after code opens box after box; a close request made
    // during one of them ends the program once that box is closed.
    void aCloseDuringAFloodOfBoxesEndsTheProgram()
    {
        const quint16 port = freePort();
        Program game(m_x.display(), port);
        const QString window = m_x.waitForNewWindow(game.process, {});
        QVERIFY(!window.isEmpty());
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(peer.waitForConnected(kTimeout));
        for (int i = 0; i < 2000; ++i)
            peer.write("grby\r\n");
        peer.flush();

        const QString box = m_x.waitForNewWindow(game.process, {window}); // "verbonden.."
        QVERIFY(!box.isEmpty());
        for (int i = 0; i < 3; ++i)
            QVERIFY(actOnWindow(m_x.display(), window, WindowAction::Close));
        m_x.keys(box, {"Return"});
        QVERIFY2(game.waitForExit(), "the close request was lost");
        QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.process.exitCode(), 0);
    }

    // A name to listen on whose lookup never ends holds up neither the window nor its end.
    void aBindNameThatIsNeverFoundHoldsNothingUp()
    {
        Program game(Program::game(), m_x.display(), {"--port", QString::number(freePort()), "--bind", "slow.kodarix.test"},
                     {QStringLiteral("LD_PRELOAD=" KODARIX_SLOW_LOOKUP)});
        const QString window = m_x.waitForNewWindow(game.process, {});
        QVERIFY(!window.isEmpty());
        m_x.keys(window, {"alt+b"});
        const QString menu = m_x.waitForNewWindow(game.process, {window});
        QVERIFY(!menu.isEmpty());
        m_x.keys(menu, {"Escape"});
        QVERIFY(m_x.waitForGone(game.process, menu));
        QVERIFY(actOnWindow(m_x.display(), window, WindowAction::Close));
        QVERIFY2(game.waitForExit(kTimeout), "the program did not end while the lookup went on");
        QCOMPARE(game.process.exitCode(), 0);
    }

    // A close request while "Verbinden..." waits for a name lookup that never ends:
    // the attempt ends, the window closes, and the program does not wait for the lookup.
    void aCloseDuringAConnectionAttemptEndsItAndThenTheProgram_data()
    {
        QTest::addColumn<bool>("boxShown");
        QTest::newRow("during the box") << true;
        QTest::newRow("before the box shows") << false;
    }
    void aCloseDuringAConnectionAttemptEndsItAndThenTheProgram()
    {
        QFETCH(bool, boxShown);
        Program game(m_x.display(), freePort(), QStringLiteral("127.0.0.1"),
                     {QStringLiteral("LD_PRELOAD=" KODARIX_SLOW_LOOKUP)});
        const QString window = m_x.waitForNewWindow(game.process, {});
        QVERIFY(!window.isEmpty());
        m_x.keys(window, {"alt+b", "v"});
        const QString addressBox = m_x.waitForNewWindow(game.process, {window});
        QVERIFY(!addressBox.isEmpty());
        m_x.type(addressBox, QStringLiteral("slow.kodarix.test:1"));
        m_x.xdotool({"key", "--clearmodifiers", "Return"});
        if (boxShown) {
            QVERIFY(m_x.waitForGone(game.process, addressBox));
            QVERIFY(!m_x.waitForNewWindow(game.process, {window}).isEmpty()); // "Verbinden met ..."
        }
        QElapsedTimer sinceClose;
        sinceClose.start();
        QVERIFY(actOnWindow(m_x.display(), window, WindowAction::Close));
        QVERIFY2(game.waitForExit(kTimeout), "the program did not end while the lookup went on");
        qInfo("the program ended %lld ms after the close request", sinceClose.elapsed());
        QCOMPARE(game.process.exitCode(), 0);
    }

    // A signal is a close request: a changed game gets the question, and Yes saves it.
    void aSignalAsksToSaveAChangedGame_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void aSignalAsksToSaveAChangedGame()
    {
        QFETCH(int, signal);
        Program game(m_x.display(), freePort());
        const QString window = m_x.playOneTry(game.process);
        QVERIFY(!window.isEmpty());
        ::kill(pid_t(game.process.processId()), signal);
        QVERIFY(m_x.answerBox(game.process, window)); // the question; Yes saves
        QVERIFY(game.waitForExit());
        QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.process.exitCode(), 0);
        QVERIFY(game.read("console.txt").startsWith("rgby\r\n----\r\n"));
    }

    void aSecondSignalWithinFiveSecondsEndsAtOnce()
    {
        Program game(m_x.display(), freePort());
        const QString window = m_x.playOneTry(game.process);
        QVERIFY(!window.isEmpty());
        ::kill(pid_t(game.process.processId()), SIGTERM);
        QVERIFY(!m_x.waitForNewWindow(game.process, {window}).isEmpty()); // the question
        ::kill(pid_t(game.process.processId()), SIGTERM);
        QVERIFY(game.waitForExit());
        QCOMPARE(game.process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(game.read("console.txt"), QByteArray("<missing>"));
    }

    // Once the question has been answered with "Annuleren", a signal asks again, however
    // soon after the first it comes.
    void aSignalAfterTheQuestionWasAnsweredAsksAgain()
    {
        Program game(m_x.display(), freePort());
        const QString window = m_x.playOneTry(game.process);
        QVERIFY(!window.isEmpty());
        ::kill(pid_t(game.process.processId()), SIGTERM);
        const QString question = m_x.waitForNewWindow(game.process, {window});
        QVERIFY(!question.isEmpty());
        m_x.keys(question, {"Escape"}); // "Annuleren"
        QVERIFY(m_x.waitForGone(game.process, question));
        ::kill(pid_t(game.process.processId()), SIGTERM);
        QVERIFY(m_x.answerBox(game.process, window)); // asked again; Yes saves
        QVERIFY(game.waitForExit());
        QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
        QVERIFY(game.read("console.txt").startsWith("rgby\r\n----\r\n"));
    }

    // A clipboard owner that never answers costs a cell click a second at most (Qt's own
    // read waits five seconds for each format), also when it takes the clipboard anew
    // before each click.
    void aClipboardOwnerThatNeverAnswersCostsASecondAtMost_data()
    {
        QTest::addColumn<bool>("takenAnew");
        QTest::newRow("the same owner") << false;
        QTest::newRow("taken anew before each click") << true;
    }
    void aClipboardOwnerThatNeverAnswersCostsASecondAtMost()
    {
        QFETCH(bool, takenAnew);
        Program game(m_x.display(), freePort());
        const QString window = m_x.waitForNewWindow(game.process, {});
        QVERIFY(!window.isEmpty());
        SilentClipboardOwner owner(m_x.display());
        QVERIFY(owner.owns());
        const int menuBar = m_x.geometry(window)["HEIGHT"] - kBoardHeight;
        // A guess cell of row 2, which this click does not compose: the game keeps none
        // of its own on the clipboard. The menu opens once the click has been handled.
        const auto clickAndOpenTheMenu = [&] {
            QElapsedTimer timer;
            timer.start();
            m_x.xdotool({"mousemove", "--window", window, "41", QString::number(menuBar + 83), "click", "1"});
            m_x.keys(window, {"alt+b"});
            const QString menu = m_x.waitForNewWindow(game.process, {window});
            m_x.keys(menu, {"Escape"});
            return !menu.isEmpty() && m_x.waitForGone(game.process, menu) ? timer.elapsed() : qint64(-1);
        };
        for (int click = 0; click < 3; ++click) {
            if (takenAnew)
                QVERIFY(owner.takeAgain());
            const qint64 took = clickAndOpenTheMenu();
            QVERIFY2(took >= 0 && took < 3000, qPrintable(QString::number(took)));
        }
        m_x.keys(window, {"alt+b", "Up", "Return"});
        QVERIFY(game.waitForExit());
    }

    void aDestroyedWindowEndsTheProgram()
    {
        const quint16 port = freePort();
        Program game(m_x.display(), port);
        const QString window = m_x.waitForNewWindow(game.process, {});
        QVERIFY(!window.isEmpty());
        QVERIFY(actOnWindow(m_x.display(), window, WindowAction::Destroy));
        QVERIFY2(game.waitForExit(), "the program lived on without its window");
        // Nothing listens on the port any more.
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!peer.waitForConnected(kTimeout));
    }

    // With only a few descriptors left, a peer is refused at once and the window keeps
    // answering; once descriptors are free again, a peer is taken as usual.
    void fewFreeDescriptorsLeaveTheWindowAnswering_data()
    {
        QTest::addColumn<int>("free");
        for (int free : {0, 1, 2, 3})
            QTest::addRow("%d free", free) << free;
    }
    void fewFreeDescriptorsLeaveTheWindowAnswering()
    {
        QFETCH(int, free);
        const quint16 port = freePort();
        Program game(m_x.display(), port);
        const QString window = m_x.waitForNewWindow(game.process, {});
        QVERIFY(!window.isEmpty());
        const auto pid = pid_t(game.process.processId());
        rlimit old{};
        QCOMPARE(::prlimit(pid, RLIMIT_NOFILE, nullptr, &old), 0);
        QVERIFY(game.leaveFreeDescriptors(free));

        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(first.waitForConnected(kTimeout)); // the system's backlog takes it
        if (free > 0)
            QVERIFY2(first.state() == QAbstractSocket::UnconnectedState || first.waitForDisconnected(kTimeout),
                     "the peer was not closed");

        // The window answers: its menu opens and closes.
        m_x.keys(window, {"alt+b"});
        const QString menu = m_x.waitForNewWindow(game.process, {window});
        QVERIFY2(!menu.isEmpty(), "the menu did not open");
        m_x.keys(menu, {"Escape"});
        QVERIFY(m_x.waitForGone(game.process, menu));

        // Descriptors free again: a peer is taken, the one still waiting if there is one
        // (with none free it may have been taken and closed meanwhile, as a descriptor
        // came free for a moment), else the next.
        QCOMPARE(::prlimit(pid, RLIMIT_NOFILE, &old, nullptr), 0);
        QTcpSocket second;
        second.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(second.waitForConnected(kTimeout));
        QVERIFY(m_x.answerBox(game.process, window)); // "verbonden.."
        m_x.keys(window, {"alt+b", "Up", "Return"});
        QVERIFY(game.waitForExit());
    }

private:
    // Starts playing: one try typed into the code line, so that the game has changed.
    XSession m_x;
};

QTEST_GUILESS_MAIN(TestRobustness)
#include "tst_robustness.moc"
