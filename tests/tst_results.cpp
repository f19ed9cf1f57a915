// The results of finished games: their file, a damaged one, one that cannot take them
// for a while or cannot be read, what a later run stores, two copies counting at the same
// moment, waiting files that are damaged or cannot be kept, a live copy in another PID
// namespace, copies judged by where they ran, and a copy killed while it stores.
#include "limits/descriptors.h"
#include "resultnames.h"
#include "statistics/resultfile.h"
#include "timeout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <variant>
#include <cstdio>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kGamesPerCopy = 150;
// A copy's exit code when it can read the results file that it was to find unreadable.
constexpr int kCannotDropRights = 77;

// A missing or unreadable file gives the same empty bytes as an empty one, so polling for a text
// simply goes on until the file is there.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Opening for writing empties an existing file. The QFile closes on return, so a store opened
    // afterwards sees all the bytes.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Games of every kind, and matches: against the computer at three levels, with and
// without a tip or a time, the code of the day twice on one date and once on the next,
// over the network, the computer breaking the player's code.
std::vector<Counted> gamesOfEveryKind()
{
    const Level sixApart{6, false};
    const Level eightApart{8, false};
    const QDate day(2026, 12, 18);
    return {FinishedGame{GameResult::ComputerWon, 4, false, {}, 30, {}},
            FinishedGame{GameResult::ComputerWon, 6, true, {}, 50, {}},
            FinishedGame{GameResult::ComputerWon, 4, false, {}, {}, {}}, // loaded, so no time
            FinishedGame{GameResult::ComputerLost, 12, false, {}, {}, {}},
            FinishedGame{GameResult::ComputerWon, 3, false, sixApart, 20, {}},
            FinishedGame{GameResult::ComputerLost, 12, true, eightApart, {}, {}},
            FinishedGame{GameResult::ComputerWon, 5, false, {6, true}, 40, day},
            FinishedGame{GameResult::ComputerWon, 2, false, {6, true}, 10, day}, // the code seen: not counted
            FinishedGame{GameResult::ComputerLost, 12, false, {}, {}, day.addDays(1)},
            FinishedGame{GameResult::BreakerWon, 7, false, {}, {}, {}},
            FinishedGame{GameResult::MakerLost, 5, false, {}, {}, {}},
            FinishedGame{GameResult::ComputerBroke, 5, false, {}, {}, {}},
            FinishedGame{GameResult::ComputerBroke, 4, false, {}, {}, {}},
            MatchResult::Won,
            MatchResult::Drawn,
            MatchResult::BrokenOff,
            MatchResult::BrokenOff};
}

// The file that holds the figures of gamesOfEveryKind().
const QByteArray kEveryKind = "Kodarix statistieken 2\n"
                              "niveau-8h-gewonnen 3\n"
                              "niveau-8h-verloren 1\n"
                              "niveau-8h-gewonnen-zonder-tip 2\n"
                              "niveau-8h-gewonnen-in 0 0 0 2 0 1 0 0 0 0 0 0\n"
                              "niveau-8h-tijd 2 80 30\n"
                              "niveau-6h-gewonnen 0\n"
                              "niveau-6h-verloren 0\n"
                              "niveau-6h-gewonnen-zonder-tip 0\n"
                              "niveau-6h-gewonnen-in 0 0 0 0 0 0 0 0 0 0 0 0\n"
                              "niveau-6h-tijd 0 0 0\n"
                              "niveau-6z-gewonnen 1\n"
                              "niveau-6z-verloren 0\n"
                              "niveau-6z-gewonnen-zonder-tip 1\n"
                              "niveau-6z-gewonnen-in 0 0 1 0 0 0 0 0 0 0 0 0\n"
                              "niveau-6z-tijd 1 20 20\n"
                              "niveau-8z-gewonnen 0\n"
                              "niveau-8z-verloren 1\n"
                              "niveau-8z-gewonnen-zonder-tip 0\n"
                              "niveau-8z-gewonnen-in 0 0 0 0 0 0 0 0 0 0 0 0\n"
                              "niveau-8z-tijd 0 0 0\n"
                              "dag-gewonnen 1\n"
                              "dag-verloren 1\n"
                              "dag-gewonnen-zonder-tip 1\n"
                              "dag-gewonnen-in 0 0 0 0 1 0 0 0 0 0 0 0\n"
                              "dag-tijd 1 40 40\n"
                              "dag-laatste 20261219\n"
                              "codebreker-gewonnen 1\n"
                              "codebreker-verloren 0\n"
                              "codemaker-gewonnen 0\n"
                              "codemaker-verloren 1\n"
                              "wedstrijd-gewonnen 1\n"
                              "wedstrijd-verloren 0\n"
                              "wedstrijd-gelijk 1\n"
                              "wedstrijd-afgebroken 2\n"
                              "computer-kraakte-in 0 0 0 1 1 0 0 0 0 0 0 0\n";

// What an older version, which reads only files of the first version, writes after a
// game of its own, a win in two tries, when it has kept this version's file aside.
const QByteArray kOlderVersionsFile = "Kodarix statistieken 1\n"
                                      "computer-gewonnen 1\n"
                                      "computer-verloren 0\n"
                                      "computer-gewonnen-zonder-tip 1\n"
                                      "computer-gewonnen-in 0 1 0 0 0 0 0 0 0 0 0 0\n"
                                      "codebreker-gewonnen 0\n"
                                      "codebreker-verloren 0\n"
                                      "codemaker-gewonnen 0\n"
                                      "codemaker-verloren 0\n";

// The figures of a file of the first version, and what they are now.
const QByteArray kFirstVersion = "Kodarix statistieken 1\n"
                                 "computer-gewonnen 3\n"
                                 "computer-verloren 1\n"
                                 "computer-gewonnen-zonder-tip 2\n"
                                 "computer-gewonnen-in 0 0 0 2 0 1 0 0 0 0 0 0\n"
                                 "codebreker-gewonnen 1\n"
                                 "codebreker-verloren 0\n"
                                 "codemaker-gewonnen 0\n"
                                 "codemaker-verloren 1\n";

void countIn(ResultStore &store, const FinishedGame &game)
{
    store.add(game);
}

void countIn(ResultStore &store, MatchResult result)
{
    store.addMatch(result);
}

// The figures as the store answers, after everything asked of it before.
Results figures(ResultStore &store, QString *problem = nullptr)
{
    // The spy is in place before the request. wait() counts only signals that arrive while it
    // runs, so the answer has to come through the event loop.
    QSignalSpy answered(&store, &ResultStore::figuresRead);
    store.read();
    // QVERIFY returns without a value and cannot be used in a function that returns one, hence the
    // hard stop.
    if (!answered.wait(kTimeout))
        qFatal("the store did not answer");
    if (problem)
        *problem = answered.first().at(1).toString();
    return answered.first().at(0).value<Results>();
}

// Figures of every kind, as a results file holds them before the games of a test.
Results someFigures()
{
    Results results;
    for (const auto &[result, tries, tip] : {std::tuple{GameResult::ComputerWon, 4, false},
                                             std::tuple{GameResult::ComputerWon, 7, true},
                                             std::tuple{GameResult::ComputerLost, 12, false},
                                             std::tuple{GameResult::BreakerWon, 6, false},
                                             std::tuple{GameResult::MakerLost, 9, false}})
        results.add(result, tries, tip);
    return results;
}

Results plus(Results results, GameResult result, int tries, int count)
{
    for (int game = 0; game < count; ++game)
        results.add(result, tries, false);
    return results;
}

// When a process started, in clock ticks since the boot: field 22 of its line in /proc,
// which follows its name in parentheses.
QByteArray processStart(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    const QByteArray line = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return line.mid(line.lastIndexOf(')') + 2).split(' ').value(22 - 3);
}

// The number of a process that has ended.
qint64 endedProcess()
{
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    return shell.waitForFinished(kTimeout) ? shell.readAllStandardOutput().trimmed().toLongLong() : 0;
}

} // namespace

char *toString(const Results &results)
{
    return qstrdup(results.encode().replace('\n', "; ").constData());
}

class TestResults : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each data row as well. Replacing the old object deletes its folder, so no
        // figures carry over.
        m_dir = std::make_unique<QTemporaryDir>();
        // The subfolder does not exist yet: the store has to create it, unless a test makes it
        // first to put something there.
        m_path = m_dir->filePath(QStringLiteral("Kodarix/statistieken"));
        m_waiting = m_dir->filePath(QStringLiteral("data"));
    }

    void theFileHoldsEveryFigure()
    {
        ResultFile file(m_path, m_waiting);
        QSignalSpy problems(&file, &ResultStore::problem);
        QString problem;
        QCOMPARE(figures(file, &problem), Results{});
        QCOMPARE(problem, QString());
        for (const Counted &counted : gamesOfEveryKind())
            std::visit([&file](const auto &game) { countIn(file, game); }, counted);
        const Results results = figures(file, &problem);
        QCOMPARE(read(m_path), kEveryKind);
        QCOMPARE(results.level().played(), qint64(4));
        QCOMPARE(results.level().bestTries(), std::optional<int>(4));
        QCOMPARE(results.level().averageTries(), std::optional<double>(14.0 / 3));
        QCOMPARE(results.level().bestTime(), std::optional<int>(30));
        QCOMPARE(results.level().averageTime(), std::optional<double>(40.0));
        QCOMPARE(results.day.played(), qint64(2));
        QCOMPARE(results.matchesPlayed(), qint64(4));
        QCOMPARE(results.computerBrokeGames(), qint64(2));
        QCOMPARE(results.computerBrokeAverage(), std::optional<double>(4.5));
        QCOMPARE(Results::decode(results.encode()), std::optional<Results>(results));
        QCOMPARE(problems.size(), 0);

        QSignalSpy cleared(&file, &ResultStore::cleared);
        file.clear();
        QVERIFY(cleared.wait(kTimeout));
        QCOMPARE(cleared.first().at(0).toString(), QString());
        QCOMPARE(figures(file), Results{});
        QVERIFY(!QDir(m_waiting).exists() || QDir(m_waiting).isEmpty());
    }

    // A damaged file is set aside, counting starts from zero, and the player is told
    // once. Reading alone changes nothing.
    void aDamagedFileStartsFromZero_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = [] {
            Results results;
            results.add(GameResult::ComputerWon, 3, false);
            return results.encode();
        }();
        QTest::newRow("not ours") << QByteArray("\x89PNG\r\n\x1a\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << good.left(good.size() - 5);
        QTest::newRow("a negative figure") << QByteArray(good).replace("codemaker-verloren 0", "codemaker-verloren -1");
        QTest::newRow("a figure past the bound")
            << QByteArray(good).replace("codemaker-verloren 0", "codemaker-verloren 4294967295");
        QTest::newRow("a figure just past the bound")
            << QByteArray(good).replace("codemaker-verloren 0", "codemaker-verloren 100000001");
        QTest::newRow("wins that disagree") << QByteArray(good).replace("niveau-8h-gewonnen 1", "niveau-8h-gewonnen 2");
        QTest::newRow("a figure twice") << good + "codemaker-verloren 0\n";
        QTest::newRow("a figure missing") << QByteArray(good).replace("codebreker-verloren 0\n", "");
        QTest::newRow("eleven rows of wins") << QByteArray(good).replace(" 0 0 0 0 0 0 0 0 0\n", " 0 0 0 0 0 0 0 0\n");
        QTest::newRow("more timed wins than wins")
            << QByteArray(good).replace("niveau-8h-tijd 0 0 0", "niveau-8h-tijd 2 20 10");
        QTest::newRow("times without a timed win")
            << QByteArray(good).replace("niveau-8h-tijd 0 0 0", "niveau-8h-tijd 0 20 0");
        QTest::newRow("a best time past the average")
            << QByteArray(good).replace("niveau-8h-tijd 0 0 0", "niveau-8h-tijd 1 20 30");
        QTest::newRow("a day without its game") << QByteArray(good).replace("dag-laatste 0", "dag-laatste 20261218");
        QTest::newRow("a day that is no date")
            << QByteArray(good).replace("dag-verloren 0", "dag-verloren 1").replace("dag-laatste 0", "dag-laatste 20261232");
        QTest::newRow("this version's figure in the first version's file")
            << QByteArray(kFirstVersion).replace("codemaker-verloren 1\n", "codemaker-verloren 1\nwedstrijd-gelijk 0\n");
        QTest::newRow("a figure of the first version in this version's")
            << QByteArray(good).replace("niveau-8h-gewonnen 1", "computer-gewonnen 1");
        QTest::newRow("a version to come") << QByteArray(good).replace("statistieken 2", "statistieken 3");
    }
    void aDamagedFileStartsFromZero()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QVERIFY(write(m_path, bytes));
        ResultFile file(m_path, m_waiting);
        QSignalSpy problems(&file, &ResultStore::problem);
        QString problem;
        QCOMPARE(figures(file, &problem), Results{});
        QVERIFY2(problem.startsWith("De statistieken zijn beschadigd"), qPrintable(problem));
        QCOMPARE(read(m_path), bytes);

        const QString aside = m_path + QStringLiteral(".beschadigd");
        file.add(GameResult::MakerWon, 12, false);
        file.add(GameResult::MakerWon, 12, false);
        QCOMPARE(figures(file, &problem).makerWon, 2);
        QCOMPARE(problem, QString());
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().first().toString(),
                 QStringLiteral("De statistieken waren beschadigd en tellen opnieuw vanaf nul. "
                                "Het oude bestand is bewaard als %1.")
                     .arg(aside));
        QCOMPARE(read(aside), bytes);
    }

    // Whatever keeps the file from taking a game, the store answers at once, says what
    // is wrong, once, keeps the game, and stores it once it can.
    void aGameWaitsUntilTheFileCanTakeIt_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("told");
        QTest::newRow("a pipe as the lock") << "pipe" << "statistieken.lock is geen gewoon bestand";
        QTest::newRow("a folder as the lock") << "folder" << "statistieken.lock is geen gewoon bestand";
        QTest::newRow("a lock held by another copy") << "held" << "een ander exemplaar van het spel houdt ze vast";
        QTest::newRow("a folder as the file") << "file" << "De statistieken konden niet worden bewaard";
    }
    void aGameWaitsUntilTheFileCanTakeIt()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, told);
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        const QString lock = m_path + QStringLiteral(".lock");
        std::unique_ptr<QLockFile> held;
        if (obstacle == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        else if (obstacle == "folder")
            QVERIFY(QDir().mkpath(lock));
        else if (obstacle == "file")
            QVERIFY(QDir().mkpath(m_path));
        else {
            held = std::make_unique<QLockFile>(lock);
            QVERIFY(held->tryLock(0));
        }

        ResultFile file(m_path, m_waiting);
        QSignalSpy problems(&file, &ResultStore::problem);
        file.add(GameResult::ComputerWon, 5, false);
        file.add(GameResult::BreakerLost, 12, false);
        // The figures count both at once, and the trouble is told once it lasts, once.
        const Results waiting = figures(file);
        QCOMPARE(waiting.levels[0].won, 1);
        QCOMPARE(waiting.breakerLost, 1);
        QCOMPARE(problems.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 1, 2 * ResultFile::kTellAfterMs);
        QVERIFY2(problems.first().first().toString().contains(told), qPrintable(problems.first().first().toString()));
        // One file holds them, beside its lock.
        const QStringList waitingFiles = QDir(m_waiting).entryList(QDir::Files);
        QCOMPARE(waitingFiles.filter(QRegularExpression("^statistieken-wachtend2-[^.]*$")).size(), 1);

        held.reset();
        QVERIFY(QFile::remove(lock) || QDir(lock).removeRecursively() || !QFileInfo::exists(lock));
        if (obstacle == "file")
            QVERIFY(QDir(m_path).removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(read(m_path).contains("niveau-8h-gewonnen 1\n"), 3 * ResultFile::kRetryMs);
        QVERIFY(read(m_path).contains("codebreker-verloren 1\n"));
        QTRY_VERIFY_WITH_TIMEOUT(QDir(m_waiting).entryList(QDir::Files).isEmpty(), kTimeout);
        QCOMPARE(figures(file).levels[0].won, 1);
        QCOMPARE(problems.size(), 1);
    }

    // A game that could not be stored before the program ended is stored by a later run.
    void aLaterRunStoresWhatWaited()
    {
        QVERIFY(QDir().mkpath(m_path)); // a folder in the file's place
        {
            ResultFile file(m_path, m_waiting);
            file.add(GameResult::ComputerWon, 3, true);
            QCOMPARE(figures(file).levels[0].won, 1);
        }
        QVERIFY(QDir(m_path).removeRecursively());
        ResultFile later(m_path, m_waiting);
        const Results results = figures(later);
        QCOMPARE(results.levels[0].won, 1);
        QCOMPARE(results.levels[0].winsByTries[3], 1);
        QCOMPARE(results.levels[0].wonWithoutTip, 0);
        QVERIFY(read(m_path).contains("niveau-8h-gewonnen 1\n"));
        QVERIFY(QDir(m_waiting).entryList(QDir::Files).isEmpty());
    }

    // A results file that cannot be read at the moment is kept as it is, and the game
    // counted meanwhile is added to it once it can be read: few descriptors free at the
    // game's end, ...
    void aFileWithoutADescriptorIsKept_data()
    {
        QTest::addColumn<int>("free");
        for (int free : {0, 1, 2, 3})
            QTest::addRow("%d free", free) << free;
    }
    void aFileWithoutADescriptorIsKept()
    {
        QFETCH(int, free);
        const Results before = someFigures();
        QVERIFY(writeStore(before));
        QProcess copy;
        startCopy(copy, {"read", "free:" + QString::number(free), "add:ComputerWon:5:1", "read", "restore"});
        QVERIFY(copy.waitForFinished(kTimeout));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral(".beschadigd")));

        const Results after = plus(before, GameResult::ComputerWon, 5, 1);
        aLaterRunFinds(after);
    }

    // ... or a file whole but not to be read (mode 0200). Root reads it all the same, so
    // the copy runs without that right.
    void aFileThatMayNotBeReadIsKept()
    {
        const Results before = someFigures();
        QVERIFY(writeStore(before));
        QVERIFY(QFile::setPermissions(m_path, QFileDevice::WriteOwner));
        QProcess copy;
        copy.setChildProcessModifier([] {
            ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
            ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        });
        startCopy(copy, {"unreadable", "add:ComputerWon:5:1", "read"});
        QVERIFY(copy.waitForFinished(kTimeout));
        if (copy.exitCode() == kCannotDropRights)
            QSKIP("the copy reads a file of mode 0200 all the same");
        QCOMPARE(copy.exitCode(), 0);
        const QByteArray told = copy.readAllStandardOutput();
        QVERIFY2(told.contains("\nproblem De statistieken konden niet worden gelezen: "), told.constData());
        QCOMPARE(read(m_path), before.encode());
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral(".beschadigd")));

        QVERIFY(QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const Results after = plus(before, GameResult::ComputerWon, 5, 1);
        aLaterRunFinds(after);
    }

    // A waiting file's lines are checked as the results file's are: a file with a line
    // this program does not write is kept aside, none of its games counts, and the results
    // file stays whole.
    void aDamagedWaitingFileIsKeptAside_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("won in 0 tries") << true << QByteArray("0 0 0\n");
        QTest::newRow("won in 13 tries") << true << QByteArray("0 13 0\n");
        QTest::newRow("lost in -1 tries") << true << QByteArray("1 -1 0\n");
        QTest::newRow("a result past the first version's last") << true << QByteArray("6 4 0\n");
        QTest::newRow("a tip neither taken nor not") << true << QByteArray("0 4 2\n");
        QTest::newRow("a word more") << true << QByteArray("0 4 0 0\n");
        QTest::newRow("no end of line") << true << QByteArray("0 4 0");
        QTest::newRow("this version's line in the first version's file") << true << QByteArray("spel 0 4 0 8h - -\n");
        QTest::newRow("the first version's line in this version's file") << false << QByteArray("0 4 0\n");
        QTest::newRow("won in 13 tries, now") << false << QByteArray("spel 0 13 0 8h - -\n");
        QTest::newRow("a result past the last") << false << QByteArray("spel 7 4 0 8h - -\n");
        QTest::newRow("no such level") << false << QByteArray("spel 0 4 0 7h - -\n");
        QTest::newRow("a time that is no number") << false << QByteArray("spel 0 4 0 6z 1:20 -\n");
        QTest::newRow("a time past the bound") << false << QByteArray("spel 0 4 0 6z 100000001 -\n");
        QTest::newRow("no such date") << false << QByteArray("spel 0 4 0 6z 80 20261332\n");
        QTest::newRow("a date of another form") << false << QByteArray("spel 0 4 0 6z 80 2026-12-18\n");
        QTest::newRow("no such match result") << false << QByteArray("wedstrijd 4\n");
        QTest::newRow("a match with a word more") << false << QByteArray("wedstrijd 0 0\n");
    }
    void aDamagedWaitingFileIsKeptAside()
    {
        QFETCH(bool, first);
        QFETCH(QByteArray, line);
        const Results before = someFigures();
        QVERIFY(writeStore(before));
        QVERIFY(QDir().mkpath(m_waiting));
        // After the number of its copy, which has ended, as the version before the first
        // named its files; with a good line before the damaged one.
        const QString waiting = QDir(m_waiting).filePath(
            QString::fromLatin1(first ? "statistieken-wachtend-%1" : "statistieken-wachtend2-%1").arg(endedProcess()));
        const QByteArray bytes = first ? "Kodarix wachtende uitslagen 1\n3 5 0\n" + line
                                       : "Kodarix wachtende uitslagen 2\nspel 3 5 0 8h - -\n" + line;
        QVERIFY(write(waiting, bytes));

        for (int run = 0; run < 2; ++run) {
            ResultFile file(m_path, m_waiting);
            QSignalSpy problems(&file, &ResultStore::problem);
            QString problem;
            QCOMPARE(figures(file, &problem), before);
            QCOMPARE(problem, QString());
            QCOMPARE(Results::decode(read(m_path)), std::optional<Results>(before));
            QCOMPARE(problems.size(), 1 - run);
            if (run == 0)
                QVERIFY2(problems.first().first().toString().endsWith(waiting + QStringLiteral(".beschadigd.")),
                         qPrintable(problems.first().first().toString()));
        }
        QVERIFY(!QFileInfo::exists(waiting));
        QCOMPARE(read(waiting + QStringLiteral(".beschadigd")), bytes);
    }

    // The games of an ended copy stay in its file until the results file holds them, also
    // when a later copy can neither store them nor keep them in a file of its own.
    void aWaitingFileStaysUntilItsGamesAreStored()
    {
        const Results before = someFigures();
        QVERIFY(writeStore(before));
        QVERIFY(gamesOfAnEndedCopy("add:ComputerWon:6:30"));
        QProcess copy;
        startCopy(copy, {"filesize:200", "read"});
        QVERIFY(copy.waitForFinished(kTimeout));
        QCOMPARE(copy.exitCode(), 0);
        QCOMPARE(Results::decode(read(m_path)), std::optional<Results>(before));

        const Results after = plus(before, GameResult::ComputerWon, 6, 30);
        aLaterRunFinds(after);
    }

    // A live copy in a PID namespace of its own keeps its games, although its number is no
    // process here: they are counted once, when it stores them itself.
    void aCopyInAnotherPidNamespaceKeepsItsGames()
    {
        const Results before = someFigures();
        QVERIFY(writeStore(before));
        // Its number here: one that has ended.
        const qint64 number = endedProcess();
        QVERIFY(number > 1 && ::kill(pid_t(number), 0) != 0);
        auto held = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
        QVERIFY(held->tryLock(0));

        // The copy is the first process after the namespace's own first, which sets its number.
        QProcess copy;
        copy.start(QStringLiteral("unshare"),
                   QStringList{"--pid", "--fork", "--kill-child", "--", "sh", "-c",
                               R"(echo "$1" > /proc/sys/kernel/ns_last_pid && shift && "$@"; exit $?)", "sh",
                               QString::number(number - 1), QCoreApplication::applicationFilePath()}
                       + copyArguments({"pid", "add:ComputerWon:5:1", "read", "hold"}));
        qint64 there = 0;
        const auto end = qScopeGuard([&] {
            if (there > 0)
                ::kill(pid_t(there), SIGCONT);
            copy.kill();
            copy.waitForFinished(kTimeout);
        });
        QByteArray said;
        QVERIFY(QTest::qWaitFor(
            [&] {
                said += copy.readAllStandardOutput();
                return said.contains("holding\n") || copy.state() == QProcess::NotRunning;
            },
            kTimeout));
        if (!said.contains("holding\n"))
            QSKIP(qPrintable("no PID namespace of the test's own: " + copy.readAllStandardError()));
        const QList<QByteArray> pid = said.mid(said.indexOf("pid ")).split('\n').first().split(' ');
        QCOMPARE(pid.value(1).toLongLong(), number);
        there = pid.value(2).toLongLong();
        QVERIFY(there > 1 && there != number);

        // Its game waits in its file. Stopped, it stores nothing until this copy has read.
        QCOMPARE(::kill(pid_t(there), SIGSTOP), 0);
        held.reset();
        {
            ResultFile file(m_path, m_waiting);
            QCOMPARE(figures(file), before);
        }
        QCOMPARE(Results::decode(read(m_path)), std::optional<Results>(before));

        QCOMPARE(::kill(pid_t(there), SIGCONT), 0);
        copy.write("\n");
        QVERIFY(copy.waitForFinished(kTimeout));
        QCOMPARE(copy.exitCode(), 0);
        const Results after = plus(before, GameResult::ComputerWon, 5, 1);
        ResultFile file(m_path, m_waiting);
        QCOMPARE(figures(file), after);
        QCOMPARE(Results::decode(read(m_path)), std::optional<Results>(after));
    }

    // Without a lock beside its file (where none can be taken), a copy is judged by where
    // its file says it ran: its games are taken over only when it ran on this boot and in
    // this PID namespace, and its number is gone or another process's since.
    void aCopyWithoutALockIsJudgedByWhereItRan_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<bool>("ended");
        QTest::newRow("its number is gone") << "ended" << true;
        QTest::newRow("its number is another process's since") << "other start" << true;
        QTest::newRow("it runs still") << "running" << false;
        QTest::newRow("on another boot") << "other boot" << false;
        QTest::newRow("in another PID namespace") << "other namespace" << false;
    }
    void aCopyWithoutALockIsJudgedByWhereItRan()
    {
        QFETCH(QString, copy);
        QFETCH(bool, ended);
        const Results before = someFigures();
        QVERIFY(writeStore(before));
        QProcess running;
        running.start(QStringLiteral("sleep"), {QString::number(kTimeout)});
        QVERIFY(running.waitForStarted());
        const auto stop = qScopeGuard([&] {
            running.kill();
            running.waitForFinished();
        });
        const qint64 pid = copy == "ended" ? endedProcess() : running.processId();
        QByteArray start = processStart(pid);
        QByteArray space = QFileInfo(QStringLiteral("/proc/self/ns/pid")).symLinkTarget().section(u'[', 1).toLatin1();
        space.chop(1);
        QByteArray boot;
        {
            QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            boot = file.readAll().trimmed();
        }
        QVERIFY(!space.isEmpty() && !boot.isEmpty() && (copy == "ended" || !start.isEmpty()));
        if (copy == "ended" || copy == "other start")
            start = "1";
        else if (copy == "other boot")
            boot = "00000000-0000-0000-0000-000000000000";
        else if (copy == "other namespace")
            space = "1";
        QVERIFY(QDir().mkpath(m_waiting));
        const QString waiting = QDir(m_waiting).filePath(QStringLiteral("statistieken-wachtend-%1-ab12").arg(pid));
        const QByteArray bytes = "Kodarix wachtende uitslagen 1\nexemplaar " + QByteArray::number(pid) + ' ' + start
                                 + ' ' + space + ' ' + boot + "\n4 8 0\n4 8 0\n";
        QVERIFY(write(waiting, bytes));

        const Results after = ended ? plus(before, GameResult::MakerWon, 8, 2) : before;
        ResultFile file(m_path, m_waiting);
        QCOMPARE(figures(file), after);
        QCOMPARE(Results::decode(read(m_path)), std::optional<Results>(after));
        QCOMPARE(QFileInfo::exists(waiting), !ended);
    }

    // A copy killed as it hands the games of a waiting file over to the results file,
    // before or after the file is replaced: the next copy completes or undoes the hand-over,
    // and each game counts once.
    void aCopyKilledWhileItStoresCountsEachGameOnce_data()
    {
        QTest::addColumn<QByteArray>("when");
        QTest::addColumn<bool>("olderVersionSince");
        QTest::newRow("killed before the file is replaced") << QByteArray("before") << false;
        QTest::newRow("killed once the file is replaced") << QByteArray("after") << false;
        QTest::newRow("killed before, then an older version") << QByteArray("before") << true;
        QTest::newRow("killed once replaced, then an older version") << QByteArray("after") << true;
    }
    void aCopyKilledWhileItStoresCountsEachGameOnce()
    {
        QFETCH(QByteArray, when);
        QFETCH(bool, olderVersionSince);
        const Results before = someFigures();
        QVERIFY(writeStore(before));
        QVERIFY(gamesOfAnEndedCopy("add:BreakerWon:7:3"));
        const Results after = plus(before, GameResult::BreakerWon, 7, 3);

        QProcess copy;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KODARIX_KILL_AT_STORE));
        environment.insert(QStringLiteral("KODARIX_KILL_AT_STORE"), QString::fromLatin1(when));
        copy.setProcessEnvironment(environment);
        startCopy(copy, {"read"});
        QVERIFY(copy.waitForFinished(kTimeout));
        QCOMPARE(copy.exitStatus(), QProcess::CrashExit);
        QCOMPARE(Results::decode(read(m_path)), std::optional<Results>(when == "before" ? before : after));
        Results expected = after;
        if (olderVersionSince) {
            // An older version, which never looks at this version's waiting files, keeps
            // the file aside and counts a game of its own.
            QVERIFY(QFile::rename(m_path, m_path + QStringLiteral(".beschadigd")));
            QVERIFY(write(m_path, kOlderVersionsFile));
            expected.add(GameResult::ComputerWon, 2, false);
        }

        for (int run = 0; run < 2; ++run) {
            ResultFile file(m_path, m_waiting);
            QString problem;
            QCOMPARE(figures(file, &problem), expected);
            QCOMPARE(problem, QString());
            // What was kept aside is stored with the next game.
            if (!olderVersionSince)
                QCOMPARE(Results::decode(read(m_path)), std::optional<Results>(expected));
        }
        if (olderVersionSince) {
            ResultFile file(m_path, m_waiting);
            file.add(GameResult::MakerWon, 4, false);
            expected.add(GameResult::MakerWon, 4, false);
            QCOMPARE(figures(file), expected);
            QCOMPARE(Results::decode(read(m_path)), std::optional<Results>(expected));
            QVERIFY(!QFileInfo::exists(m_path + QStringLiteral(".beschadigd")));
        }
    }

    // Figures stop at their bound: nothing overflows, and nothing is shown negative. A win
    // whose time would take the sum of times past it counts without its time.
    void figuresStopAtTheirBound()
    {
        Results results;
        results.levels[0].won = Results::kMaxFigure;
        results.levels[0].winsByTries[12] = Results::kMaxFigure;
        results.makerLost = Results::kMaxFigure;
        results.matchesDrawn = Results::kMaxFigure;
        results.computerBroke[6] = Results::kMaxFigure;
        results.add(GameResult::ComputerWon, 12, false);
        results.add(GameResult::MakerLost, 3, false);
        results.add(GameResult::ComputerBroke, 6, false);
        results.addMatch(MatchResult::Drawn);
        QCOMPARE(results.levels[0].won, Results::kMaxFigure);
        QCOMPARE(results.levels[0].winsByTries[12], Results::kMaxFigure);
        QCOMPARE(results.makerLost, Results::kMaxFigure);
        QCOMPARE(results.matchesDrawn, Results::kMaxFigure);
        QCOMPARE(results.computerBroke[6], Results::kMaxFigure);
        QCOMPARE(results.level().averageTries(), std::optional<double>(12.0));
        QCOMPARE(Results::decode(results.encode()), std::optional<Results>(results));

        const Level level{6, true};
        results.add(FinishedGame{GameResult::ComputerWon, 4, false, level, Results::kMaxFigure - 10, {}});
        results.add(FinishedGame{GameResult::ComputerWon, 5, false, level, 11, {}});
        results.add(FinishedGame{GameResult::ComputerWon, 6, false, level, 10, {}});
        const Tally &tally = results.level(level);
        QCOMPARE(tally.won, 3);
        QCOMPARE(tally.timedWins, 2);
        QCOMPARE(tally.winSeconds, Results::kMaxFigure);
        QCOMPARE(tally.bestTime(), std::optional<int>(10));
        QCOMPARE(Results::decode(results.encode()), std::optional<Results>(results));
    }

    // Each level's games count apart, the code of the day's once a date (a later game of
    // the same code, which the player has seen, nowhere), and the time of a win makes the
    // best and the average: the file says so to the figure.
    void eachKindOfGameCountsApart()
    {
        Results results;
        for (const Counted &counted : gamesOfEveryKind())
            results.count(counted);
        QCOMPARE(results.encode(), kEveryKind);
        QCOMPARE(Results::decode(kEveryKind), std::optional<Results>(results));
        QCOMPARE(results.level({6, false}).bestTime(), std::optional<int>(20));
        QCOMPARE(results.level({8, false}).bestTime(), std::nullopt);
        QCOMPARE(results.level({8, false}).played(), qint64(1));
        QCOMPARE(results.day.averageTime(), std::optional<double>(40.0));
        QCOMPARE(results.lastDay, 20261219);
        // A level that is none of the game's counts nowhere.
        const Results before = results;
        results.add(FinishedGame{GameResult::ComputerWon, 3, false, {5, true}, 12, {}});
        QCOMPARE(results, before);
        // A game of another date than the last counts, an earlier one too.
        results.add(FinishedGame{GameResult::ComputerWon, 3, false, {}, 12, QDate(2026, 12, 17)});
        QCOMPARE(results.day.won, before.day.won + 1);
        QCOMPARE(results.lastDay, 20261217);
    }

    // Files whose names are the waiting files' in another case are no one's of ours: they
    // stay as they are, and the games are stored beside them.
    void namesInAnotherCaseAreLeftAlone()
    {
        QVERIFY(QDir().mkpath(m_waiting));
        const QStringList strangers{QStringLiteral("Statistieken-Overdracht-0123456789abcdef-1-ab12"),
                                    QStringLiteral("STATISTIEKEN-WACHTEND2-1-ab12")};
        for (const QString &name : strangers)
            QVERIFY(write(QDir(m_waiting).filePath(name), "Kodarix wachtende uitslagen 2\n"));
        ResultFile file(m_path, m_waiting);
        QSignalSpy problems(&file, &ResultStore::problem);
        file.add(GameResult::ComputerWon, 5, false);
        QCOMPARE(figures(file).levels[0].won, 1);
        QTRY_VERIFY_WITH_TIMEOUT(read(m_path).contains("niveau-8h-gewonnen 1\n"), kTimeout);
        QCOMPARE(QDir(m_waiting).entryList(QDir::Files), strangers);
        QCOMPARE(problems.size(), 0);
    }

    // A file of the first version is read as it is, its games against the computer those
    // of the default level; the next game writes this version's file with them.
    void aFileOfTheFirstVersionIsRead()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QVERIFY(write(m_path, kFirstVersion));
        Results expected;
        for (const Counted &counted : gamesOfEveryKind()) {
            const auto *game = std::get_if<FinishedGame>(&counted);
            if (game && !game->seconds && !game->day.isValid() && game->level == Level{}
                && game->result != GameResult::ComputerBroke)
                expected.add(*game);
        }
        expected.add(GameResult::ComputerWon, 4, false);
        expected.add(GameResult::ComputerWon, 6, true);
        QCOMPARE(Results::decode(kFirstVersion), std::optional<Results>(expected));

        ResultFile file(m_path, m_waiting);
        QString problem;
        QCOMPARE(figures(file, &problem), expected);
        QCOMPARE(problem, QString());
        file.add(FinishedGame{GameResult::ComputerWon, 2, false, {8, false}, 70, {}});
        expected.add(FinishedGame{GameResult::ComputerWon, 2, false, {8, false}, 70, {}});
        QCOMPARE(figures(file), expected);
        QCOMPARE(read(m_path), expected.encode());
        QVERIFY(read(m_path).startsWith("Kodarix statistieken 2\nniveau-8h-gewonnen 3\n"));
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral(".beschadigd")));
    }

    // An older version takes this version's file for damaged: it keeps it aside and counts
    // again from zero in a file of the first version. What it kept aside is shown with the
    // figures at once, and stored with the next game, once, however often that happens.
    void whatAnOlderVersionKeptAsideIsCountedOnce()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QVERIFY(write(m_path, kEveryKind));
        const QString aside = m_path + QStringLiteral(".beschadigd");
        for (int time = 1; time <= 2; ++time) {
            QFile::remove(aside);
            QVERIFY(QFile::rename(m_path, aside));
            QVERIFY(write(m_path, kOlderVersionsFile));
            const QByteArray expected =
                QByteArray(kEveryKind)
                    .replace("niveau-8h-gewonnen 3\n", "niveau-8h-gewonnen " + QByteArray::number(3 + time) + '\n')
                    .replace("niveau-8h-gewonnen-zonder-tip 2\n",
                             "niveau-8h-gewonnen-zonder-tip " + QByteArray::number(2 + time) + '\n')
                    .replace("niveau-8h-gewonnen-in 0 0 0 2", "niveau-8h-gewonnen-in 0 " + QByteArray::number(time) + " 0 2")
                    .replace("codebreker-gewonnen 1\n", "codebreker-gewonnen " + QByteArray::number(1 + time) + '\n');
            ResultFile file(m_path, m_waiting);
            Results shown = figures(file);
            shown.add(GameResult::BreakerWon, 3, false);
            QCOMPARE(shown.encode(), expected);
            file.add(GameResult::BreakerWon, 3, false);
            QCOMPARE(figures(file).encode(), expected);
            QCOMPARE(read(m_path), expected);
            QVERIFY(!QFileInfo::exists(aside));
        }
    }

    // Only a file of this version kept aside beside one of the first is added: beside one
    // of this version it was added before (or cleared), and goes with the next game; a
    // damaged one, or one of the first version, is the player's, and stays.
    void onlyWhatAnOlderVersionKeptAsideIsAdded_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<bool>("added");
        QTest::addColumn<bool>("stays");
        QTest::newRow("this version's beside the first's") << kOlderVersionsFile << kEveryKind << true << false;
        QTest::newRow("this version's beside this version's") << kEveryKind << kEveryKind << false << false;
        QTest::newRow("the first's beside the first's") << kOlderVersionsFile << kFirstVersion << false << true;
        QTest::newRow("a damaged one") << kOlderVersionsFile << QByteArray(kEveryKind).replace("dag-laatste", "dag") << false
                                       << true;
    }
    void onlyWhatAnOlderVersionKeptAsideIsAdded()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, kept);
        QFETCH(bool, added);
        QFETCH(bool, stays);
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        const QString aside = m_path + QStringLiteral(".beschadigd");
        QVERIFY(write(m_path, file));
        QVERIFY(write(aside, kept));
        Results expected = *Results::decode(file);
        if (added)
            expected = plus(*Results::decode(kEveryKind), GameResult::ComputerWon, 2, 1);
        ResultFile store(m_path, m_waiting);
        QCOMPARE(figures(store), expected);
        store.add(GameResult::MakerWon, 4, false);
        expected.add(GameResult::MakerWon, 4, false);
        QCOMPARE(figures(store), expected);
        QCOMPARE(Results::decode(read(m_path)), std::optional<Results>(expected));
        QCOMPARE(QFileInfo::exists(aside), stays);
        if (stays)
            QCOMPARE(read(aside), kept);
    }

    // "Wissen" clears what an older version kept aside with the rest: an older version's
    // file that begins again from zero later brings none of it back.
    void wissenClearsWhatWasKeptAside()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        const QString aside = m_path + QStringLiteral(".beschadigd");
        QVERIFY(write(m_path, kOlderVersionsFile));
        QVERIFY(write(aside, kEveryKind));
        {
            ResultFile store(m_path, m_waiting);
            QSignalSpy cleared(&store, &ResultStore::cleared);
            store.clear();
            QVERIFY(cleared.wait(kTimeout));
            QCOMPARE(cleared.first().first().toString(), QString());
        }
        QVERIFY(!QFileInfo::exists(aside));
        QVERIFY(write(m_path, kOlderVersionsFile));
        ResultFile store(m_path, m_waiting);
        QCOMPARE(figures(store), *Results::decode(kOlderVersionsFile));
    }

    // Games of every kind that could not be stored wait in this version's file, and a later
    // run stores them to the figure.
    void gamesOfEveryKindWait()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        {
            QLockFile held(m_path + QStringLiteral(".lock"));
            QVERIFY(held.tryLock(0));
            ResultFile file(m_path, m_waiting);
            for (const Counted &counted : gamesOfEveryKind())
                std::visit([&file](const auto &game) { countIn(file, game); }, counted);
            Results expected;
            for (const Counted &counted : gamesOfEveryKind())
                expected.count(counted);
            QCOMPARE(figures(file), expected);
            const QStringList waiting = QDir(m_waiting).entryList({"statistieken-wachtend2-*"}, QDir::Files);
            QCOMPARE(waiting.filter(QRegularExpression("^[^.]*$")).size(), 1);
            const QByteArray kept = read(QDir(m_waiting).filePath(waiting.filter(QRegularExpression("^[^.]*$")).first()));
            QVERIFY2(kept.startsWith("Kodarix wachtende uitslagen 2\nexemplaar "), kept.constData());
            QVERIFY2(kept.contains("\nspel 0 3 0 6z 20 -\nspel 1 12 1 8z - -\nspel 0 5 0 6h 40 20261218\n"),
                     kept.constData());
            QVERIFY2(kept.endsWith("\nspel 6 4 0 8h - -\nwedstrijd 0\nwedstrijd 2\nwedstrijd 3\nwedstrijd 3\n"),
                     kept.constData());
        }
        ResultFile later(m_path, m_waiting);
        QString problem;
        figures(later, &problem);
        QCOMPARE(problem, QString());
        QCOMPARE(read(m_path), kEveryKind);
        QVERIFY(QDir(m_waiting).entryList(QDir::Files).isEmpty());
    }

    // Two copies ending games at the same moment lose no count.
    void twoCopiesCountingAtOnceLoseNothing()
    {
        QProcess one;
        QProcess two;
        one.start(QCoreApplication::applicationFilePath(), {"--add", "ComputerWon", m_path, m_waiting});
        two.start(QCoreApplication::applicationFilePath(), {"--add", "BreakerLost", m_path, m_waiting});
        for (QProcess *copy : {&one, &two}) {
            QVERIFY(copy->waitForFinished(6 * kTimeout));
            QCOMPARE(copy->exitCode(), 0);
        }
        // What either could not store itself waits for this later run.
        ResultFile file(m_path, m_waiting);
        QString problem;
        const Results results = figures(file, &problem);
        QCOMPARE(problem, QString());
        QCOMPARE(results.levels[0].won, kGamesPerCopy);
        QCOMPARE(results.breakerLost, kGamesPerCopy);
        QVERIFY(read(m_path).contains(QByteArray("niveau-8h-gewonnen ") + QByteArray::number(kGamesPerCopy)));
    }

private:
    // A later run reads the figures expected, without a problem, from a file that holds them.
    void aLaterRunFinds(const Results &expected) const
    {
        ResultFile file(m_path, m_waiting);
        QString problem;
        QCOMPARE(figures(file, &problem), expected);
        QCOMPARE(problem, QString());
        QCOMPARE(Results::decode(read(m_path)), std::optional<Results>(expected));
    }

    bool writeStore(const Results &results) const
    {
        return QDir().mkpath(QFileInfo(m_path).absolutePath()) && write(m_path, results.encode());
    }

    QStringList copyArguments(const QStringList &steps) const
    {
        return QStringList{QStringLiteral("--copy"), m_path, m_waiting} + steps;
    }

    void startCopy(QProcess &copy, const QStringList &steps) const
    {
        copy.start(QCoreApplication::applicationFilePath(), copyArguments(steps));
    }

    // Games that a copy counted while another held the lock, and left waiting as it ended.
    bool gamesOfAnEndedCopy(const QString &add) const
    {
        QLockFile held(m_path + QStringLiteral(".lock"));
        QProcess copy;
        if (!QDir().mkpath(QFileInfo(m_path).absolutePath()) || !held.tryLock(0))
            return false;
        startCopy(copy, {add, QStringLiteral("read")});
        return copy.waitForFinished(kTimeout) && copy.exitCode() == 0 && !QDir(m_waiting).isEmpty();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_waiting;
};

namespace {

// Only free descriptors left free; false when the limit cannot be set so.
bool leaveFreeDescriptors(int free, rlimit *before)
{
    if (::getrlimit(RLIMIT_NOFILE, before) != 0)
        return false;
    rlimit limit = *before;
    for (limit.rlim_cur = 0; limit.rlim_cur <= before->rlim_cur; ++limit.rlim_cur)
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0 || freeDescriptors() == free)
            return freeDescriptors() == free;
    return false;
}

GameResult resultNamed(const QString &name)
{
    return GameResult(std::max(0, int(gameResultNames().indexOf(name))));
}

// A copy of the game that takes these steps in order and says what it saw:
//   read                     the figures: "figures LINES" (joined by ';'), "problem TEXT"
//   add:RESULT:TRIES:COUNT   COUNT games that ended so
//   free:N, restore          only N descriptors left free; as many as before
//   filesize:N               no file written past N bytes
//   unreadable               ends with kCannotDropRights when it can read the results file
//   pid                      "pid HERE THERE": its number here and in the test's namespace
//   hold                     "holding", then waits for a line on its input
int copy(const QString &path, const QString &folder, const QStringList &steps)
{
    ResultFile file(path, folder);
    rlimit descriptors{};
    const auto say = [](const QByteArray &line) {
        std::fputs(line.constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    for (const QString &step : steps) {
        const QStringList words = step.split(u':');
        if (words[0] == "read") {
            QString problem;
            const Results results = figures(file, &problem);
            say("figures " + results.encode().replace('\n', ';'));
            say("problem " + problem.toUtf8());
        } else if (words[0] == "add") {
            for (int game = 0; game < words.value(3).toInt(); ++game)
                file.add(resultNamed(words.value(1)), words.value(2).toInt(), false);
        } else if (words[0] == "free") {
            if (!leaveFreeDescriptors(words.value(1).toInt(), &descriptors))
                return 1;
        } else if (words[0] == "restore") {
            ::setrlimit(RLIMIT_NOFILE, &descriptors);
        } else if (words[0] == "filesize") {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size{rlim_t(words.value(1).toLongLong()), rlim_t(words.value(1).toLongLong())};
            if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
                return 1;
        } else if (words[0] == "unreadable") {
            QFile store(path);
            if (store.open(QIODevice::ReadOnly))
                return kCannotDropRights;
        } else if (words[0] == "pid") {
            say("pid " + QByteArray::number(::getpid()) + ' '
                + QFileInfo(QStringLiteral("/proc/self")).symLinkTarget().section(u'/', -1).toLatin1());
        } else if (words[0] == "hold") {
            say("holding");
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 1;
        }
    }
    return 0;
}

} // namespace

// "--add RESULT PATH FOLDER": a copy of the game that ends kGamesPerCopy games, one after
// the other, as fast as it can. "--copy PATH FOLDER STEP...": a copy that takes those steps.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "--copy") == 0)
        return copy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                    QCoreApplication::arguments().mid(4));
    if (argc == 5 && qstrcmp(argv[1], "--add") == 0) {
        const GameResult result = qstrcmp(argv[2], "ComputerWon") == 0 ? GameResult::ComputerWon : GameResult::BreakerLost;
        ResultFile file(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
        for (int game = 0; game < kGamesPerCopy; ++game)
            file.add(result, 3, false);
        return 0;
    }
    TestResults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_results.moc"
