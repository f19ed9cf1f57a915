/*
 * Checks that a code file's records become a four-letter code and that other files end in the
 * right message. Each data row gives the file's bytes, a setup word, and either the expected
 * letters or the expected error. The test puts a file, directory, pipe or link named code in a
 * fresh temporary directory, reads its start through WorkingFiles and decodes the result with
 * decodeCodeFile. A row with an empty error expects the code; the other rows expect a GameError
 * with exactly that message.
 */
#include "codefilebytes.h"
#include "files/workingfiles.h"
#include "rules/codefile.h"
#include "rules/gameerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestCodeFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void readsTheHiddenCode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("error");
        // Records count the colours from 1: 1 is g, 3 is b and 8 is s, so 1, 3, 3, 8 reads as
        // gbbs. Four records fill 16 bytes, four bytes each.
        const QByteArray gbbs = codeFileRecords({1, 3, 3, 8});
        QTest::newRow("16 bytes") << gbbs << "" << QByteArray("gbbs") << "";
        QTest::newRow("20 bytes: the rest is ignored") << gbbs + codeFileRecords({99}) << "" << QByteArray("gbbs") << "";
        QTest::newRow("every colour") << codeFileRecords({2, 4, 5, 6}) << "" << QByteArray("ryop") << "";
        // One byte short of the fourth record fails the whole read; the three complete records do
        // not come back as a shorter code.
        QTest::newRow("15 bytes") << gbbs.left(15) << "" << QByteArray() << "Read beyond end of file";
        QTest::newRow("empty") << QByteArray() << "" << QByteArray() << "Read beyond end of file";
        QTest::newRow("missing") << QByteArray() << "missing" << QByteArray() << "File not found";
        QTest::newRow("read-only is read") << gbbs << "read-only" << QByteArray("gbbs") << "";
        QTest::newRow("a directory cannot be read") << QByteArray() << "directory" << QByteArray()
                                                    << "File access denied";
        // The message counts positions from 1: the zero stands second in the list, so it names
        // kleur 2.
        QTest::newRow("index 0") << codeFileRecords({1, 0, 3, 8}) << "" << QByteArray()
                                 << "Het bestand \"code\" is ongeldig: kleur 2 is 0, maar moet 1 tot en met 8 zijn.";
        QTest::newRow("index 9") << codeFileRecords({1, 3, 3, 9}) << "" << QByteArray()
                                 << "Het bestand \"code\" is ongeldig: kleur 4 is 9, maar moet 1 tot en met 8 zijn.";
        QTest::newRow("negative index") << codeFileRecords({-1, 3, 3, 8}) << "" << QByteArray()
                                        << "Het bestand \"code\" is ongeldig: kleur 1 is -1, maar moet 1 tot en met 8 zijn.";
        QTest::newRow("a pipe is not read") << QByteArray() << "fifo" << QByteArray()
                                            << "Het bestand \"code\" is geen gewoon bestand.";
        QTest::newRow("a link to a device is not read") << QByteArray() << "zero" << QByteArray()
                                                        << "Het bestand \"code\" is geen gewoon bestand.";
    }
    void readsTheHiddenCode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, setup);
        QFETCH(QByteArray, code);
        QFETCH(QString, error);

        const QString path = QDir(m_dir->path()).filePath("code");
        if (setup == "directory") {
            QVERIFY(QDir().mkdir(path));
        } else if (setup == "fifo") {
            // Opening a pipe to read normally waits for a writer, and none comes here, so a reader
            // that opened it without looking at its kind would hang the test.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (setup == "zero") {
            // The link's target has to be judged, not its name or content: sixteen zero bytes from
            // the device would otherwise decode to a complaint about kleur 1.
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (setup != "missing") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
            if (setup == "read-only")
                QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }

        const WorkingFiles files(m_dir->path());
        auto readCodeFile = [&] { return decodeCodeFile(files.readStart("code", kCodeFileSize)); };
        if (error.isEmpty()) {
            QCOMPARE(readCodeFile(), code);
            QCOMPARE(readCodeFile(), code); // the same file gives the same code every time
        } else {
            try {
                readCodeFile();
                // QFAIL leaves the test function, so a read that throws nothing cannot pass for
                // the expected error.
                QFAIL("no error");
            } catch (const GameError &e) {
                QCOMPARE(e.message(), error);
            }
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestCodeFile)
#include "tst_codefile.moc"
