/*
 * Checks how a byte stream is cut into lines: bytes go in through append, and next is called until
 * it answers something other than Line. A line ends at LF, and one CR directly before that LF is
 * dropped with it. Content may be 16384 bytes long, not counting the line end; more gives TooLong.
 * Each test builds its own buffer, so no state passes between them.
 */
#include "net/linebuffer.h"

#include <QTest>

class TestLineBuffer : public QObject
{
    Q_OBJECT

private slots:
    void cutsLines_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<bool>("restEmpty");
        QTest::newRow("LF") << QByteArray("!rgby\n") << QList<QByteArray>{"!rgby"} << true;
        QTest::newRow("CR LF") << QByteArray("gbbs\r\n") << QList<QByteArray>{"gbbs"} << true;
        // Only the CR next to the LF belongs to the line end: of "ab\r\r\n" the first CR stays,
        // giving "ab\r".
        QTest::newRow("lone CR kept") << QByteArray("ab\r\r\n") << QList<QByteArray>{"ab\r"} << true;
        QTest::newRow("CR inside kept") << QByteArray("a\rb\n") << QList<QByteArray>{"a\rb"} << true;
        QTest::newRow("two lines at once") << QByteArray("!rgby\r\ngbbs\n")
                                           << QList<QByteArray>{"!rgby", "gbbs"} << true;
        QTest::newRow("empty line") << QByteArray("\r\n") << QList<QByteArray>{""} << true;
        QTest::newRow("bytes 0x80-0xff kept")
            << QByteArray("\x80\xe9\xff!\r\n") << QList<QByteArray>{"\x80\xe9\xff!"} << true;
        // The explicit lengths 4 and 3 are needed, as a QByteArray made from a plain C string
        // would stop at the NUL.
        QTest::newRow("NUL kept") << QByteArray("a\0b\n", 4) << QList<QByteArray>{QByteArray("a\0b", 3)} << true;
        QTest::newRow("incomplete rest waits") << QByteArray("gbbs\n!rg") << QList<QByteArray>{"gbbs"} << false;
        QTest::newRow("exactly 16384 bytes") << QByteArray(16384, 'g') + "\r\n"
                                             << QList<QByteArray>{QByteArray(16384, 'g')} << true;
        QTest::newRow("exactly 16384 bytes, LF alone") << QByteArray(16384, 'g') + "\n"
                                                       << QList<QByteArray>{QByteArray(16384, 'g')} << true;
    }
    void cutsLines()
    {
        QFETCH(QByteArray, input);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(bool, restEmpty);
        LineBuffer buffer;
        buffer.append(input);
        QList<QByteArray> got;
        // NeedMore and TooLong both end this loop, so a line wrongly refused shows up as missing
        // from got.
        for (QByteArray line; buffer.next(line) == LineBuffer::Result::Line;)
            got << line;
        QCOMPARE(got, lines);
        // After "gbbs\n!rg" the three bytes "!rg" stay in the buffer, so it is not empty.
        QCOMPARE(buffer.isEmpty(), restEmpty);
    }

    void aLineSplitAcrossManySmallWritesComesOutWhole()
    {
        const QByteArray stream = "!rgby\r\n" + QByteArray(5000, 'x') + "\r\ngbbs\n";
        LineBuffer buffer;
        QList<QByteArray> got;
        for (char c : stream) {
            buffer.append(&c, 1);
            // Asking after every single byte makes next answer without a full line thousands of
            // times, which must lose nothing already held.
            for (QByteArray line; buffer.next(line) == LineBuffer::Result::Line;)
                got << line;
        }
        QCOMPARE(got, (QList<QByteArray>{"!rgby", QByteArray(5000, 'x'), "gbbs"}));
        QVERIFY(buffer.isEmpty());
    }

    void overLongLinesAreAnError_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("16385 bytes with CR LF") << QByteArray(16385, 'g') + "\r\n";
        QTest::newRow("16385 bytes with LF") << QByteArray(16385, 'g') + "\n";
        // Without an LF the answer is already TooLong, so a sender that never ends its line cannot
        // make the buffer wait for more.
        QTest::newRow("16385 bytes, no LF yet") << QByteArray(16385, 'g');
        QTest::newRow("a megabyte without LF") << QByteArray(1 << 20, 'g');
    }
    void overLongLinesAreAnError()
    {
        QFETCH(QByteArray, input);
        LineBuffer buffer;
        buffer.append(input);
        QByteArray line;
        QCOMPARE(buffer.next(line), LineBuffer::Result::TooLong);
    }

    void a16384ByteLineMayStillWaitForItsLineEnd()
    {
        LineBuffer buffer;
        // This is 16385 bytes, as many as the refused row without LF, but the last is a CR that
        // may yet prove part of the line end.
        buffer.append(QByteArray(16384, 'g') + "\r");
        QByteArray line;
        QCOMPARE(buffer.next(line), LineBuffer::Result::NeedMore);
        buffer.append("\n");
        QCOMPARE(buffer.next(line), LineBuffer::Result::Line);
        QCOMPARE(line.size(), 16384);
    }
};

QTEST_GUILESS_MAIN(TestLineBuffer)
#include "tst_linebuffer.moc"
