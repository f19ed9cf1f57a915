// kodarix-assistant on the command line, without a display.
#include "examplegame.h"
#include "timeout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "version.h"

namespace {

// What one run of the program left behind. exitCode keeps -1 after a timeout or a crash, so such a
// run matches none of the expected codes 0, 1 and 2.
struct Run
{
    int exitCode = -1;
    QByteArray out, err;
};

} // namespace

// Each test puts files in a temporary directory, runs the real binary there through assistant(),
// then compares exit code, output and files.
class TestAssistantCli : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. Replacing the pointer deletes the
    // previous directory, so the "no saved game" row cannot find files of another test.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void newCodeWritesAValidCodeAndSaysNothing()
    {
        // The old three bytes must be replaced: appending would give 19 bytes, not 16.
        write("code", "old");
        const Run run = assistant({"--new-code"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray());
        const QByteArray code = read("code");
        QCOMPARE(code.size(), 16);
        // Four little-endian 32-bit numbers fill the 16 bytes, at offsets 0, 4, 8 and 12.
        for (int k = 0; k < 4; ++k) {
            const qint32 index = qFromLittleEndian<qint32>(code.constData() + 4 * k);
            QVERIFY(index >= 1 && index <= 8);
        }
    }

    void aNewCodeIsNotWrittenThroughALink()
    {
        QTemporaryDir elsewhere;
        const QString target = QDir(elsewhere.path()).filePath("target");
        // The link dangles, since its target was never made. Writing through it would create the
        // target, which the last check would notice.
        QVERIFY(QFile::link(target, QDir(m_dir->path()).filePath("code")));
        const Run run = assistant({"--new-code"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QByteArray("Het bestand \"code\" kon niet worden geschreven: code is een symbolische koppeling: "
                                     "Kodarix schrijft er niet doorheen.\n"));
        QVERIFY(!QFileInfo::exists(target));
    }

    void hint_data()
    {
        QTest::addColumn<QByteArray>("rewimode");
        QTest::addColumn<QByteArray>("console");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        // 48 places make twelve rows of four. The rows below replace the first four with mid(4),
        // so the length stays 48 and only row 1 has pegs.
        const QByteArray noPegs = QByteArray(48, '-') + "\r\n[mode]\r\n";
        QTest::newRow("no saved game") << QByteArray() << QByteArray() << 1 << QByteArray()
                                       << QByteArray("Er is nog geen opgeslagen spel (rewimode.txt en console.txt).\n");
        QTest::newRow("no tries: the opening") << noPegs << QByteArray("----\r\n") << 0 << QByteArray("!grby\n")
                                               << QByteArray();
        QTest::newRow("after the opening") << "w---" + noPegs.mid(4) << QByteArray("grby\r\n") << 0
                                           << QByteArray("!opog\n") << QByteArray();
        QTest::newRow("won") << "rrrr" + noPegs.mid(4) << QByteArray("grby\r\n") << 1 << QByteArray()
                             << QByteArray("Het spel is al gewonnen: rij 1 heeft vier rode pinnen.\n");
        // A try of one colour can earn r pegs only: wherever the code has a g, the try has one
        // too. A w therefore contradicts every code.
        QTest::newRow("no code fits") << "w---" + noPegs.mid(4) << QByteArray("gggg\r\n") << 1 << QByteArray()
                                      << QByteArray("Rij 1 kan niet: geen code geeft deze pinnen.\n");
    }
    void hint()
    {
        QFETCH(QByteArray, rewimode);
        QFETCH(QByteArray, console);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        // An empty rewimode stands for no saved game, so neither file is made.
        if (!rewimode.isEmpty()) {
            write("rewimode.txt", rewimode);
            write("console.txt", console);
        }
        const Run run = assistant({"--hint"});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
    }

    void theExampleGameGetsATryThatFits()
    {
        write("rewimode.txt", kExampleRewimode);
        write("console.txt", kExampleConsole);
        const Run run = assistant({"--hint"});
        QCOMPARE(run.exitCode, 0);
        // Six bytes are the '!', four letters and the newline; which letters they are is left
        // open.
        QVERIFY(run.out.size() == 6 && run.out.startsWith('!') && run.out.endsWith('\n'));
    }

    void badOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("said"); // what its output holds: the help, or the version
        // The newline and indent match the option's own line in the help, not a mention of --hint
        // inside a message.
        const QByteArray help = "\n  --hint ";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << help;
        QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("Kodarix Assistent " KODARIX_VERSION "\n");
        QTest::newRow("both") << QStringList{"--hint", "--new-code"} << 2 << help;
        QTest::newRow("unknown") << QStringList{"--colour"} << 2 << help;
    }
    void badOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, said);
        const Run run = assistant(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Asked-for text belongs on standard output, a refusal's help on standard error. A failure
        // prints both.
        QVERIFY2((exitCode == 0 ? run.out : run.err).contains(said), (run.out + run.err).constData());
        // Matters most for "both": --new-code must not take effect when the combination is
        // refused.
        QVERIFY(!QFile::exists(QDir(m_dir->path()).filePath("code")));
    }

private:
    // Blocks until the program ends or kTimeout passes; after a timeout the output is dropped and
    // the default Run returned.
    Run assistant(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // A platform set for the test run, such as offscreen, could hide that the program needs a
        // display.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir->path());
        process.start(QStringLiteral(KODARIX_ASSISTANT), arguments);
        Run run;
        if (!process.waitForFinished(kTimeout)) {
            process.kill();
            // Lets the killed process end before its QProcess is destroyed.
            process.waitForFinished(kTimeout);
            return run;
        }
        // exitCode() means something only after a normal exit.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }
    // Replaces existing content; the file is closed on return, so the bytes are there before the
    // program starts.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(m_dir->path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // An unreadable file gives no bytes, so a size check must come before indexing.
    QByteArray read(const QString &name)
    {
        QFile file(QDir(m_dir->path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestAssistantCli)
#include "tst_assistant_cli.moc"
