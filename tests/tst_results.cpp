// The results of finished games: their file, a damaged or unwritable one, and two copies
// counting at the same moment.
#include "history/resultfile.h"
#include "timeout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace

class TestResults : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("Kodarix/statistieken"));
    }

    void theFileHoldsEveryFigure()
    {
        ResultFile file(m_path);
        QString problem;
        QCOMPARE(file.read(&problem), Results{});
        QCOMPARE(problem, QString());
        for (const auto &[result, tries, tip] : {std::tuple{GameResult::ComputerWon, 4, false},
                                                 std::tuple{GameResult::ComputerWon, 6, true},
                                                 std::tuple{GameResult::ComputerWon, 4, false},
                                                 std::tuple{GameResult::ComputerLost, 12, false},
                                                 std::tuple{GameResult::BreakerWon, 7, false},
                                                 std::tuple{GameResult::MakerLost, 5, false}})
            QCOMPARE(file.add(result, tries, tip), QString());
        QCOMPARE(read(m_path), QByteArray("Kodarix statistieken 1\n"
                                          "computer-gewonnen 3\n"
                                          "computer-verloren 1\n"
                                          "computer-gewonnen-zonder-tip 2\n"
                                          "computer-gewonnen-in 0 0 0 2 0 1 0 0 0 0 0 0\n"
                                          "codebreker-gewonnen 1\n"
                                          "codebreker-verloren 0\n"
                                          "codemaker-gewonnen 0\n"
                                          "codemaker-verloren 1\n"));
        const Results results = file.read(&problem);
        QCOMPARE(results.computerPlayed(), 4);
        QCOMPARE(results.bestTries(), std::optional<int>(4));
        QCOMPARE(results.averageTries(), std::optional<double>(14.0 / 3));
        QCOMPARE(Results::decode(results.encode()), std::optional<Results>(results));

        QCOMPARE(file.clear(), QString());
        QCOMPARE(file.read(&problem), Results{});
    }

    // A damaged file is set aside, counting starts from zero, and the player is told
    // once.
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
        ResultFile file(m_path);
        const QString aside = m_path + QStringLiteral(".beschadigd");
        QCOMPARE(file.add(GameResult::MakerWon, 12, false),
                 QStringLiteral("De statistieken waren beschadigd en tellen opnieuw vanaf nul. "
                                "Het oude bestand is bewaard als %1.")
                     .arg(aside));
        QCOMPARE(read(aside), bytes);
        QCOMPARE(file.add(GameResult::MakerWon, 12, false), QString());
        QString problem;
        QCOMPARE(file.read(&problem).makerWon, 2);
        QCOMPARE(problem, QString());
    }

    // Where the file cannot be written (a folder in its place), the game is told once,
    // and goes on.
    void aFileThatCannotBeWrittenIsToldOnce()
    {
        QVERIFY(QDir().mkpath(m_path));
        ResultFile file(m_path);
        const QString first = file.add(GameResult::ComputerWon, 2, false);
        QVERIFY2(first.startsWith(QStringLiteral("De statistieken konden niet worden")), qPrintable(first));
        QCOMPARE(file.add(GameResult::ComputerWon, 2, false), QString());
        QVERIFY(QFileInfo(m_path).isDir());
        QString problem;
        QCOMPARE(file.read(&problem), Results{});
    }

    // Two copies ending games at the same moment lose no count.
    void twoCopiesCountingAtOnceLoseNothing()
    {
        QProcess one;
        QProcess two;
        one.start(QCoreApplication::applicationFilePath(), {"--add", "ComputerWon", m_path});
        two.start(QCoreApplication::applicationFilePath(), {"--add", "BreakerLost", m_path});
        for (QProcess *copy : {&one, &two}) {
            QVERIFY(copy->waitForFinished(6 * kTimeout));
            QCOMPARE(copy->exitCode(), 0);
        }
        ResultFile file(m_path);
        QString problem;
        const Results results = file.read(&problem);
        QCOMPARE(problem, QString());
        QCOMPARE(results.computerWon, kGamesPerCopy);
        QCOMPARE(results.breakerLost, kGamesPerCopy);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// "--add RESULT PATH": a copy of the game that ends kGamesPerCopy games, one after the
// other, as fast as it can.
int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--add") == 0) {
        const GameResult result = qstrcmp(argv[2], "ComputerWon") == 0 ? GameResult::ComputerWon : GameResult::BreakerLost;
        ResultFile file(QString::fromLocal8Bit(argv[3]));
        for (int game = 0; game < kGamesPerCopy; ++game)
            if (const QString problem = file.add(result, 3, false); !problem.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(problem));
                return 1;
            }
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestResults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_results.moc"
