/*
 * Checks the text form of a saved game in both directions: the formatting functions must give
 * exact bytes, and the parsing functions must get the same values back from them. One file holds
 * 48 peg characters and the mode marks, the other twelve lines of codes. Further tables feed the
 * parsers text that the formatters would not write, such as short lines, bare LF and wrong case,
 * and fix how it is read. No window or file on disk is involved; data goes from literals through
 * the functions into comparisons.
 */
#include "rules/savedgame.h"

#include <QTest>

#include "examplegame.h"

namespace {

// Writes the text over a line filled with '-', so a short text leaves the remaining pegs empty.
// The copy has no bounds check: the text must not be longer than a PegLine.
PegLine pegsOf(const QByteArray &text)
{
    PegLine pegs;
    pegs.fill('-');
    std::copy(text.begin(), text.end(), pegs.begin());
    return pegs;
}

// Rows count from 1, so rows[0] lands in codes[1]. Index 0 gets a default Code instead of the
// empty-row text, because the result is compared whole with what parseConsole returns.
RowCodes codesOf(const QList<QByteArray> &rows)
{
    RowCodes codes;
    codes.fill(kEmptyCode);
    codes[0] = Code();
    for (int i = 0; i < rows.size(); ++i)
        codes[i + 1] = rows[i];
    return codes;
}


} // namespace

class TestSavedGame : public QObject
{
    Q_OBJECT

private slots:
    void theExampleGameIsWrittenByteForByte()
    {
        const QByteArray rewimode = formatRewimode(pegsOf("rw--rrr-rrww"), {.codeBreaker = true, .automatic = true});
        QCOMPARE(rewimode, kExampleRewimode);
        QCOMPARE(rewimode.size(), 134);
        const QByteArray console = formatConsole(codesOf({"rrgg", "rgbb", "bgyr"}));
        QCOMPARE(console, kExampleConsole);
        // Twelve lines of four characters plus CR LF: 12 * 6 = 72, however few rows were played.
        QCOMPARE(console.size(), 72);
    }

    void rewimodeLines_data()
    {
        QTest::addColumn<QByteArray>("pegs");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("computer");
        QTest::addColumn<bool>("maker");
        QTest::addColumn<bool>("breaker");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray empty(48, '-');
        QTest::newRow("empty board, all false")
            << QByteArray() << false << false << false << false
            << empty + "\r\n[mode]\r\nAutomatic=false\r\nComputer Opponent=false\r\nCodeMaker=false\r\nCodeBreaker=false\r\n";
        QTest::newRow("all true")
            << QByteArray() << true << true << true << true
            << empty + "\r\n[mode]\r\nAutomatic=true\r\nComputer Opponent=true\r\nCodeMaker=true\r\nCodeBreaker=true\r\n";
        // The pegs have gaps before and between them, which shows that positions are kept and pegs
        // are not pushed to the left.
        QTest::newRow("pegs by hand stand where they were set")
            << QByteArray("-w-r") << false << true << false << false
            << "-w-r" + QByteArray(44, '-')
                   + "\r\n[mode]\r\nAutomatic=false\r\nComputer Opponent=true\r\nCodeMaker=false\r\nCodeBreaker=false\r\n";
        QTest::newRow("code maker only")
            << QByteArray() << false << false << true << false
            << empty + "\r\n[mode]\r\nAutomatic=false\r\nComputer Opponent=false\r\nCodeMaker=true\r\nCodeBreaker=false\r\n";
    }
    void rewimodeLines()
    {
        QFETCH(QByteArray, pegs);
        QFETCH(bool, automatic);
        QFETCH(bool, computer);
        QFETCH(bool, maker);
        QFETCH(bool, breaker);
        QFETCH(QByteArray, expected);
        ModeMarks modes;
        modes.automatic = automatic;
        modes.computer = computer;
        modes.codeMaker = maker;
        modes.codeBreaker = breaker;
        const QByteArray written = formatRewimode(pegsOf(pegs), modes);
        QCOMPARE(written, expected);
        // The size depends on the marks alone: 132 bytes when the four are "true", and one more
        // for each "false", up to 136.
        QVERIFY(written.size() >= 132 && written.size() <= 136);
        const Rewimode back = parseRewimode(written);
        QCOMPARE(back.modes, modes);
        // The peg line comes back without its line end, as the first 48 bytes of the file.
        QCOMPARE(back.pegLine, expected.left(48));
    }

    void consoleLines_data()
    {
        QTest::addColumn<QList<QByteArray>>("rows");
        QTest::addColumn<QByteArray>("expected");
        QByteArray twelveEmpty;
        for (int i = 0; i < 12; ++i)
            twelveEmpty += "----\r\n";
        QTest::newRow("no tries") << QList<QByteArray>{} << twelveEmpty;
        // A code is written as it is, not padded to four characters, so an empty code becomes a
        // bare line end. mid(18) drops three lines of six bytes and leaves the nine untouched
        // rows.
        QTest::newRow("short and empty codes keep their lines")
            << QList<QByteArray>{"rg", "", "rgby"} << "rg\r\n\r\nrgby\r\n" + twelveEmpty.mid(18);
    }
    void consoleLines()
    {
        QFETCH(QList<QByteArray>, rows);
        QFETCH(QByteArray, expected);
        const RowCodes codes = codesOf(rows);
        QCOMPARE(formatConsole(codes), expected);
        // Reading back must tell an empty code from "----"; the two stay different values after a
        // round trip.
        QCOMPARE(parseConsole(expected), codes);
    }

    // A mark is on only if its whole line matches, including case and blanks; anything else reads
    // as off without an error.
    void modeLinesAreComparedWhole_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("breaker");
        QTest::newRow("LF alone") << QByteArray("x\n[mode]\nAutomatic=true\n\n\nCodeBreaker=true\n") << true << true;
        QTest::newRow("lower case true is not true") << QByteArray("x\r\n[mode]\r\nautomatic=true\r\n") << false << false;
        QTest::newRow("trailing blank is not true") << QByteArray("x\r\n[mode]\r\nAutomatic=true \r\n") << false << false;
        QTest::newRow("upper case TRUE is not true") << QByteArray("x\r\n[mode]\r\nAutomatic=TRUE\r\n") << false << false;
        QTest::newRow("missing lines read as empty") << QByteArray("x\r\n") << false << false;
        // CodeBreaker stands on the sixth line here as in a full file, with blank lines before it:
        // neither the [mode] header nor a final line end is needed.
        QTest::newRow("last line without line end") << QByteArray("x\n\n\n\n\nCodeBreaker=true") << false << true;
        QTest::newRow("empty file") << QByteArray() << false << false;
    }
    void modeLinesAreComparedWhole()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, automatic);
        QFETCH(bool, breaker);
        const Rewimode saved = parseRewimode(file);
        QCOMPARE(saved.modes.automatic, automatic);
        QCOMPARE(saved.modes.codeBreaker, breaker);
    }

    // Missing lines read as empty codes, while "----" marks a row that was not played. The last
    // played row is the highest one that differs from "----", so missing lines count as played.
    void consoleReading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<QByteArray>>("rows"); // rows 1 to 12
        QTest::addColumn<int>("lastPlayed");
        QList<QByteArray> nineEmpty(9, QByteArray("----"));
        QTest::newRow("longer line gives its first four")
            << QByteArray("rgbyoo\r\nggg\r\n") + QByteArray("----\r\n").repeated(10)
            << (QList<QByteArray>{"rgby", "ggg"} + QList<QByteArray>(10, "----")) << 2;
        QTest::newRow("five lines: rows 6 to 12 empty, so played")
            << QByteArray("rgby\r\n----\r\n----\r\n----\r\n----\r\n")
            << (QList<QByteArray>{"rgby", "----", "----", "----", "----"} + QList<QByteArray>(7, "")) << 12;
        // The gap in row 2 does not end the search: row 3 is still the last one played.
        QTest::newRow("a ---- row between played rows")
            << QByteArray("rgby\r\n----\r\nggbb\r\n") + QByteArray("----\r\n").repeated(9)
            << (QList<QByteArray>{"rgby", "----", "ggbb"} + nineEmpty) << 3;
        QTest::newRow("no tries") << QByteArray("----\r\n").repeated(12) << QList<QByteArray>(12, "----") << 0;
        // Twelve empty codes differ from "----", so an empty file gives 12 and not 0.
        QTest::newRow("empty file") << QByteArray() << QList<QByteArray>(12, "") << 12;
    }
    void consoleReading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<QByteArray>, rows);
        QFETCH(int, lastPlayed);
        const RowCodes codes = parseConsole(file);
        QList<QByteArray> got;
        for (int row = 1; row <= 12; ++row)
            got << codes[row];
        QCOMPARE(got, rows);
        QCOMPARE(lastPlayedRow(codes), lastPlayed);
    }

    void pegLineRestoresOnlyPegLetters_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("pegs");
        QTest::newRow("example") << QByteArray("rw--rrr-rrww") + QByteArray(36, '-')
                                 << QByteArray("rw--rrr-rrww") + QByteArray(36, '-');
        // Only 'r', 'w' and '-' keep their meaning; another character becomes '-' in its own
        // place, so the pegs after it do not shift.
        QTest::newRow("upper case R and a blank are no pegs")
            << QByteArray("R w-") + QByteArray(44, 'r') << QByteArray("--w-") + QByteArray(44, 'r');
        QTest::newRow("short line leaves the rest empty") << QByteArray("rw") << QByteArray("rw") + QByteArray(46, '-');
        QTest::newRow("characters after the 48th ignored") << QByteArray(48, 'w') + "rrrr" << QByteArray(48, 'w');
    }
    void pegLineRestoresOnlyPegLetters()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, pegs);
        const PegLine restored = restoredPegs(line);
        // The array has no terminating zero, so its size is passed along to build the byte array.
        QCOMPARE(QByteArray(restored.data(), restored.size()), pegs);
    }
};

QTEST_GUILESS_MAIN(TestSavedGame)
#include "tst_savedgame.moc"
