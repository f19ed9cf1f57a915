#include "formfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// A save that fails part of the way never destroys the saved game it replaces.
class TestSaveFault : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<FormFixture>();
        m_f->setMarks([&](ModeMarks &m) { m.automatic = false; });
        m_f->writeFile("rewimode.txt", kOldRewimode);
        m_f->writeFile("console.txt", kOldConsole);
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
    }
    void cleanup() { m_f.reset(); }

    void aWriteThatFailsHalfWayLeavesBothFiles()
    {
        // Files may grow to 100 bytes only: the new "rewimode.txt" (134 bytes) fails in
        // the middle of its write, like a disk that fills up.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        m_f->form().Save1->trigger();
        setrlimit(RLIMIT_FSIZE, &old);

        QCOMPARE(m_f->dialogs.messages, QStringList{"I/O error 27"});
        checkOldGameIntact();
    }

    void aSecondFileThatCannotBeWrittenLeavesTheFirst()
    {
        // The new "rewimode.txt" is written to its temporary file before "console.txt"
        // turns out to be protected; the first file must not be replaced alone.
        QVERIFY(QFile::setPermissions(m_f->path("console.txt"), QFile::ReadOwner));
        m_f->form().Save1->trigger();
        QCOMPARE(m_f->dialogs.messages, QStringList{"File access denied"});
        checkOldGameIntact();
    }

    void aDirectoryInTheFilesPlace()
    {
        QVERIFY(QFile::remove(m_f->path("console.txt")));
        QVERIFY(QDir().mkdir(m_f->path("console.txt")));
        m_f->form().Save1->trigger();
        QCOMPARE(m_f->dialogs.messages, QStringList{"File access denied"});
        QCOMPARE(m_f->readFile("rewimode.txt"), kOldRewimode);
        QCOMPARE(QDir(m_f->dir()).entryList(QDir::Files | QDir::Hidden), QStringList{"rewimode.txt"});
    }

private:
    void checkOldGameIntact()
    {
        QCOMPARE(m_f->readFile("rewimode.txt"), kOldRewimode);
        QCOMPARE(m_f->readFile("console.txt"), kOldConsole);
        QCOMPARE(QDir(m_f->dir()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"console.txt", "rewimode.txt"}));
        QVERIFY(m_f->form().Save1->isEnabled());
    }

    const QByteArray kOldRewimode = QByteArray(48, 'w') + "\r\n[mode]\r\nAutomatic=true\r\n";
    const QByteArray kOldConsole = "oooo\r\n";
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestSaveFault)
#include "tst_savefault.moc"
