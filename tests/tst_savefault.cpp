#include "formfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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
        ui(m_f->form()).Save1->trigger();
        setrlimit(RLIMIT_FSIZE, &old);

        QCOMPARE(m_f->dialogs.messages, QStringList{"I/O error 27"});
        checkOldGameIntact();
    }

    void aSecondFileThatCannotBeWrittenLeavesTheFirst()
    {
        // The new "rewimode.txt" is written to its temporary file before "console.txt"
        // turns out to be protected; the first file must not be replaced alone.
        QVERIFY(QFile::setPermissions(m_f->path("console.txt"), QFile::ReadOwner));
        ui(m_f->form()).Save1->trigger();
        QCOMPARE(m_f->dialogs.messages, QStringList{"File access denied"});
        checkOldGameIntact();
    }

    void aDirectoryInTheFilesPlace()
    {
        QVERIFY(QFile::remove(m_f->path("console.txt")));
        QVERIFY(QDir().mkdir(m_f->path("console.txt")));
        ui(m_f->form()).Save1->trigger();
        QCOMPARE(m_f->dialogs.messages, QStringList{"File access denied"});
        QCOMPARE(m_f->readFile("rewimode.txt"), kOldRewimode);
        QCOMPARE(QDir(m_f->dir()).entryList(QDir::Files | QDir::Hidden), QStringList{"rewimode.txt"});
    }

    // A link in a file's place, to a file of the player's or to nowhere, is refused:
    // nothing is written where it points, and the other file is not replaced alone.
    void aLinkInAFilesPlaceIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dangling");
        QTest::newRow("rewimode.txt to a file") << "rewimode.txt" << false;
        QTest::newRow("console.txt to nowhere") << "console.txt" << true;
    }
    void aLinkInAFilesPlaceIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, dangling);
        QTemporaryDir elsewhere;
        const QString target = QDir(elsewhere.path()).filePath("bashrc");
        if (!dangling)
            QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        QVERIFY(QFile::remove(m_f->path(name)));
        QVERIFY(QFile::link(target, m_f->path(name)));
        ui(m_f->form()).Save1->trigger();
        QCOMPARE(m_f->dialogs.messages,
                 QStringList{name + " is een symbolische koppeling: Kodarix schrijft er niet doorheen."});
        QCOMPARE(QFileInfo(target).exists(), !dangling);
        if (!dangling)
            QCOMPARE(QFileInfo(target).size(), 0);
        QVERIFY(QFileInfo(m_f->path(name)).isSymLink());
        const QString other = name == "console.txt" ? "rewimode.txt" : "console.txt";
        QCOMPARE(m_f->readFile(other), other == "console.txt" ? kOldConsole : kOldRewimode);
    }

private:
    void checkOldGameIntact()
    {
        QCOMPARE(m_f->readFile("rewimode.txt"), kOldRewimode);
        QCOMPARE(m_f->readFile("console.txt"), kOldConsole);
        QCOMPARE(QDir(m_f->dir()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"console.txt", "rewimode.txt"}));
        QVERIFY(ui(m_f->form()).Save1->isEnabled());
    }

    const QByteArray kOldRewimode = QByteArray(48, 'w') + "\r\n[mode]\r\nAutomatic=true\r\n";
    const QByteArray kOldConsole = "oooo\r\n";
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestSaveFault)
#include "tst_savefault.moc"
