// The desktop: the opener's verdict reaches the game, and a companion that runs for a
// folder is brought to the front instead of started again.
#include "desktop/companions.h"
#include "desktop/qtdesktop.h"
#include "timeout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_bin = std::make_unique<QTemporaryDir>();
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin->path()));
        QFile readme(QDir(m_dir->path()).filePath("readme.txt"));
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.write("leesmij\n");
    }
    void cleanup() { qputenv("PATH", m_path); }

    void withoutAnOpenerTheFailureIsToldAtOnce()
    {
        QtDesktop desktop(m_dir->path());
        QStringList failures;
        desktop.open("readme.txt", this, [&](const QString &why) { failures << why; });
        QCOMPARE(failures, QStringList{"Deze computer heeft geen programma om bestanden te openen (xdg-open)."});
    }

    // The opener's exit status is its verdict; the file goes to it as a file URL.
    void theOpenersVerdictIsTold_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no program for the file") << 3;
        QTest::newRow("opened") << 0;
    }
    void theOpenersVerdictIsTold()
    {
        QFETCH(int, exitCode);
        writeOpener(QStringLiteral("echo \"$@\" > '%1/given'\nexit %2\n").arg(m_bin->path()).arg(exitCode));
        QtDesktop desktop(m_dir->path());
        QStringList failures;
        desktop.open("readme.txt", this, [&](const QString &why) { failures << why; });
        QVERIFY(failures.isEmpty()); // not waited for
        // The opener has ended once its process is gone.
        QTRY_VERIFY_WITH_TIMEOUT(desktop.findChildren<QProcess *>().isEmpty(), kTimeout);
        QCOMPARE(failures, exitCode == 0 ? QStringList{}
                                         : QStringList{"xdg-open kon het bestand niet openen (3)."});
        QFile given(QDir(m_bin->path()).filePath("given"));
        QVERIFY(given.open(QIODevice::ReadOnly));
        QCOMPARE(given.readAll().trimmed(),
                 QUrl::fromLocalFile(QDir(m_dir->path()).filePath("readme.txt")).toEncoded());
    }

    void aVerdictForAWindowThatIsGoneIsDropped()
    {
        writeOpener(QStringLiteral("exit 4\n"));
        QtDesktop desktop(m_dir->path());
        auto context = std::make_unique<QObject>();
        bool told = false;
        desktop.open("readme.txt", context.get(), [&](const QString &) { told = true; });
        context.reset();
        QTRY_VERIFY_WITH_TIMEOUT(desktop.findChildren<QProcess *>().isEmpty(), kTimeout);
        QVERIFY(!told);
    }

    // An opener that floods its error output costs the game nothing of it: the verdict
    // still comes, and none of what it said is kept.
    void aChattyOpenerIsNotKept()
    {
        constexpr qint64 kFlood = 64 * 1024 * 1024;
        writeOpener(QStringLiteral("/usr/bin/head -c %1 /dev/zero >&2\nexit 3\n").arg(kFlood));
        QtDesktop desktop(m_dir->path());
        QStringList failures;
        desktop.open("readme.txt", this, [&](const QString &why) { failures << why; });
        const QList<QProcess *> openers = desktop.findChildren<QProcess *>();
        QCOMPARE(openers.size(), 1);
        // What the process kept of its error output, read as it ends, before it is gone.
        std::optional<qint64> kept;
        connect(openers.first(), &QProcess::finished, this,
                [&, opener = openers.first()] { kept = opener->readAllStandardError().size(); });
        QTRY_VERIFY_WITH_TIMEOUT(kept.has_value(), kTimeout);
        QCOMPARE(*kept, 0);
        QTRY_COMPARE_WITH_TIMEOUT(failures, QStringList{"xdg-open kon het bestand niet openen (3)."}, kTimeout);
    }

    // A companion's window that runs for a folder comes to the front when it is asked
    // for again, by the folder's name or by a link to it; another folder's does not.
    void aRunningCompanionComesToTheFront()
    {
        QWidget companion;
        QWidget other;
        companionBehind(companion, other);

        const QString link = QDir(m_bin->path()).filePath("link");
        QVERIFY(QFile::link(m_dir->path(), link));
        std::optional<bool> running;
        askRunningCompanion("kodarix-test-companion", link, this, [&](bool answer) { running = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(running.has_value(), kTimeout);
        QVERIFY(*running);
        QTRY_VERIFY_WITH_TIMEOUT(companion.isActiveWindow(), kTimeout);

        running.reset();
        askRunningCompanion("kodarix-test-companion", m_bin->path(), this, [&](bool answer) { running = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(running.has_value(), kTimeout);
        QVERIFY(!*running);
    }

    // Where none runs, the desktop starts it from beside this program, and says so when
    // it is not there; where one runs, nothing is started.
    void aCompanionIsStartedOnlyWhereNoneRuns()
    {
        QtDesktop desktop(m_dir->path());
        std::optional<QString> failure;
        desktop.startCompanion("kodarix-test-companion", m_dir->path(), this,
                               [&](const QString &why) { failure = why; });
        QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), kTimeout);
        QVERIFY2(failure->startsWith("kodarix-test-companion staat niet naast het spel"), qPrintable(*failure));

        QWidget companion;
        QWidget other;
        companionBehind(companion, other);
        failure.reset();
        desktop.startCompanion("kodarix-test-companion", m_dir->path(), this,
                               [&](const QString &why) { failure = why; });
        QTRY_VERIFY_WITH_TIMEOUT(companion.isActiveWindow(), kTimeout);
        QVERIFY(!failure);
    }

    // A companion that cannot start says the true reason: not executable, or what it
    // said as it ended at once.
    void aCompanionThatCannotStartSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not executable") << QByteArray("#!/bin/sh\n") << false
                                        << "staat naast het spel, maar kan niet worden uitgevoerd";
        QTest::newRow("ends at once") << QByteArray("#!/bin/sh\necho 'eerste regel' >&2\necho 'geen beeldscherm' >&2\nexit 3\n")
                                      << true << "stopte meteen: geen beeldscherm";
        QTest::newRow("ends at once, silent") << QByteArray("#!/bin/sh\nexit 1\n") << true
                                              << "stopte meteen, zonder melding.";
    }
    void aCompanionThatCannotStartSaysWhy()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, executable);
        QFETCH(QString, reason);
        // A companion beside this program, as the game's lie beside it.
        const QString name = QStringLiteral("kodarix-test-companion-%1").arg(QCoreApplication::applicationPid());
        QFile companion(QDir(QCoreApplication::applicationDirPath()).filePath(name));
        const auto remove = qScopeGuard([&] { companion.remove(); });
        QVERIFY(companion.open(QIODevice::WriteOnly));
        companion.write(script);
        companion.close();
        QVERIFY(companion.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    : QFile::ReadOwner | QFile::WriteOwner));
        QtDesktop desktop(m_dir->path());
        std::optional<QString> failure;
        desktop.startCompanion(name, m_dir->path(), this, [&](const QString &why) { failure = why; });
        QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), kTimeout);
        QVERIFY2(failure->contains(reason), qPrintable(*failure));
    }

private:
    // A companion's window for the test's folder, with another window active in front.
    void companionBehind(QWidget &companion, QWidget &other)
    {
        showOnRequest(&companion, "kodarix-test-companion", m_dir->path());
        companion.show();
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }

    void writeOpener(const QString &body)
    {
        QFile opener(QDir(m_bin->path()).filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\n" + body.toUtf8());
        opener.close();
        QVERIFY(opener.setPermissions(opener.permissions() | QFile::ExeOwner));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_bin;
    QByteArray m_path;
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
