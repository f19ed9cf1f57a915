// The three close signals in a process of their own: the first is a close request, a
// second within five seconds ends the program, unless the question was answered
// meanwhile, and not in the middle of what defers it.
#include "desktop/unixsignals.h"

#include <QTest>

#include <csignal>
#include <cstring>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome
{
    int endedBySignal = 0; // 0: the child ended by itself
    QByteArray said;       // what it wrote before it ended
};

// Runs the steps in a child with the signals installed; the child writes what it says to
// a pipe and ends with status 0 after its last step.
Outcome inChild(const std::function<void(int said)> &steps)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {-1, {}};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        UnixSignals signalWatch;
        steps(pipeFds[1]);
        _exit(0);
    }
    close(pipeFds[1]);
    Outcome outcome;
    char buffer[64];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        outcome.said.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.endedBySignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

void say(int fd, const char *text)
{
    [[maybe_unused]] const ssize_t written = write(fd, text, strlen(text));
}

} // namespace

class TestUnixSignals : public QObject
{
    Q_OBJECT

private slots:
    void aSecondSignalEndsTheProgramAtOnce()
    {
        const Outcome outcome = inChild([](int said) {
            raise(SIGTERM);
            say(said, "asked;");
            raise(SIGTERM);
            say(said, "still here");
        });
        QCOMPARE(outcome.endedBySignal, SIGTERM);
        QCOMPARE(outcome.said, QByteArray("asked;"));
    }

    void aSecondSignalAfterTheAnswerIsAFirstOne()
    {
        const Outcome outcome = inChild([](int said) {
            raise(SIGTERM);
            UnixSignals::closeAnswered();
            raise(SIGTERM);
            say(said, "still here");
        });
        QCOMPARE(outcome.endedBySignal, 0);
        QCOMPARE(outcome.said, QByteArray("still here"));
    }

    void aSecondSignalDuringADeferralEndsTheProgramAfterIt()
    {
        const Outcome outcome = inChild([](int said) {
            raise(SIGINT);
            {
                const UnixSignals::Deferral save;
                raise(SIGINT);
                say(said, "saved;");
            }
            say(said, "still here");
        });
        QCOMPARE(outcome.endedBySignal, SIGINT);
        QCOMPARE(outcome.said, QByteArray("saved;"));
    }
};

QTEST_GUILESS_MAIN(TestUnixSignals)
#include "tst_unixsignals.moc"
