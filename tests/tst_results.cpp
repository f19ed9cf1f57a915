// The results of finished games: their file, a damaged one, one that cannot take them
// for a while, what a later run stores, and two copies counting at the same moment.
#include "statistics/resultfile.h"
#include "timeout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

constexpr int kGamesPerCopy = 150;

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The figures as the store answers, after everything asked of it before.
Results figures(ResultStore &store, QString *problem = nullptr)
{
    QSignalSpy answered(&store, &ResultStore::figuresRead);
    store.read();
    if (!answered.wait(kTimeout))
        qFatal("the store did not answer");
    if (problem)
        *problem = answered.first().at(1).toString();
    return answered.first().at(0).value<Results>();
}

} // namespace

class TestResults : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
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
        for (const auto &[result, tries, tip] : {std::tuple{GameResult::ComputerWon, 4, false},
                                                 std::tuple{GameResult::ComputerWon, 6, true},
                                                 std::tuple{GameResult::ComputerWon, 4, false},
                                                 std::tuple{GameResult::ComputerLost, 12, false},
                                                 std::tuple{GameResult::BreakerWon, 7, false},
                                                 std::tuple{GameResult::MakerLost, 5, false}})
            file.add(result, tries, tip);
        const Results results = figures(file, &problem);
        QCOMPARE(read(m_path), QByteArray("Kodarix statistieken 1\n"
                                          "computer-gewonnen 3\n"
                                          "computer-verloren 1\n"
                                          "computer-gewonnen-zonder-tip 2\n"
                                          "computer-gewonnen-in 0 0 0 2 0 1 0 0 0 0 0 0\n"
                                          "codebreker-gewonnen 1\n"
                                          "codebreker-verloren 0\n"
                                          "codemaker-gewonnen 0\n"
                                          "codemaker-verloren 1\n"));
        QCOMPARE(results.computerPlayed(), qint64(4));
        QCOMPARE(results.bestTries(), std::optional<int>(4));
        QCOMPARE(results.averageTries(), std::optional<double>(14.0 / 3));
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
        QTest::newRow("wins that disagree") << QByteArray(good).replace("computer-gewonnen 1", "computer-gewonnen 2");
        QTest::newRow("a figure twice") << good + "codemaker-verloren 0\n";
        QTest::newRow("a figure missing") << QByteArray(good).replace("codebreker-verloren 0\n", "");
        QTest::newRow("eleven rows of wins") << QByteArray(good).replace(" 0 0 0 0 0 0 0 0 0\n", " 0 0 0 0 0 0 0 0\n");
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
        QCOMPARE(waiting.computerWon, 1);
        QCOMPARE(waiting.breakerLost, 1);
        QCOMPARE(problems.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 1, 2 * ResultFile::kTellAfterMs);
        QVERIFY2(problems.first().first().toString().contains(told), qPrintable(problems.first().first().toString()));
        QVERIFY(QDir(m_waiting).entryList(QDir::Files).size() == 1);

        held.reset();
        QVERIFY(QFile::remove(lock) || QDir(lock).removeRecursively() || !QFileInfo::exists(lock));
        if (obstacle == "file")
            QVERIFY(QDir(m_path).removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(read(m_path).contains("computer-gewonnen 1\n"), 3 * ResultFile::kRetryMs);
        QVERIFY(read(m_path).contains("codebreker-verloren 1\n"));
        QTRY_VERIFY_WITH_TIMEOUT(QDir(m_waiting).entryList(QDir::Files).isEmpty(), kTimeout);
        QCOMPARE(figures(file).computerWon, 1);
        QCOMPARE(problems.size(), 1);
    }

    // A game that could not be stored before the program ended is stored by a later run.
    void aLaterRunStoresWhatWaited()
    {
        QVERIFY(QDir().mkpath(m_path)); // a folder in the file's place
        {
            ResultFile file(m_path, m_waiting);
            file.add(GameResult::ComputerWon, 3, true);
            QCOMPARE(figures(file).computerWon, 1);
        }
        QVERIFY(QDir(m_path).removeRecursively());
        ResultFile later(m_path, m_waiting);
        const Results results = figures(later);
        QCOMPARE(results.computerWon, 1);
        QCOMPARE(results.winsByTries[3], 1);
        QCOMPARE(results.computerWonWithoutTip, 0);
        QVERIFY(read(m_path).contains("computer-gewonnen 1\n"));
        QVERIFY(QDir(m_waiting).entryList(QDir::Files).isEmpty());
    }

    // Figures stop at their bound: nothing overflows, and nothing is shown negative.
    void figuresStopAtTheirBound()
    {
        Results results;
        results.computerWon = Results::kMaxFigure;
        results.winsByTries[12] = Results::kMaxFigure;
        results.makerLost = Results::kMaxFigure;
        results.add(GameResult::ComputerWon, 12, false);
        results.add(GameResult::MakerLost, 3, false);
        QCOMPARE(results.computerWon, Results::kMaxFigure);
        QCOMPARE(results.winsByTries[12], Results::kMaxFigure);
        QCOMPARE(results.makerLost, Results::kMaxFigure);
        QCOMPARE(results.averageTries(), std::optional<double>(12.0));
        QCOMPARE(Results::decode(results.encode()), std::optional<Results>(results));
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
        QCOMPARE(results.computerWon, kGamesPerCopy);
        QCOMPARE(results.breakerLost, kGamesPerCopy);
        QVERIFY(read(m_path).contains(QByteArray("computer-gewonnen ") + QByteArray::number(kGamesPerCopy)));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_waiting;
};

// "--add RESULT PATH FOLDER": a copy of the game that ends kGamesPerCopy games, one after
// the other, as fast as it can.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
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
