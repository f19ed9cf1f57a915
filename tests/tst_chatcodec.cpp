// The chat's lines: greeting, messages, the length limit, and what a hostile peer sends.
#include "chat/chatcodec.h"
#include "net/linebuffer.h"

#include <QTest>

using namespace ChatCodec;

class TestChatCodec : public QObject
{
    Q_OBJECT

private slots:
    void aMessageGoesAsTypedWithCrLf()
    {
        // The result holds no CR LF, so whoever sends it has to add the line end.
        QCOMPARE(messageLine(QStringLiteral("jouw beurt")), std::optional<QByteArray>("jouw beurt"));
        QCOMPARE(messageLine(QStringLiteral("één <b>code</b>")), std::optional<QByteArray>("\xc3\xa9\xc3\xa9n <b>code</b>"));
        // Nothing typed gives no line at all, which differs from an empty line.
        QCOMPARE(messageLine(QString()), std::nullopt);
        QCOMPARE(messageLine(QString(kMaxLine, u'a')), std::optional<QByteArray>(QByteArray(kMaxLine, 'a')));
        // The limit itself is allowed; one byte more is refused whole, not cut. For an even
        // kMaxLine, the check below sends kMaxLine / 2 + 1 characters of two bytes each, which
        // makes kMaxLine + 2 bytes.
        QCOMPARE(messageLine(QString(kMaxLine + 1, u'a')), std::nullopt);
        // Four thousand bytes are fewer characters when they are not ASCII.
        QCOMPARE(messageLine(QString(kMaxLine / 2 + 1, QChar(0xe9))), std::nullopt);
    }

    void textIsCleaned_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("nieuwe ronde?") << QStringLiteral("nieuwe ronde?");
        QTest::newRow("markup stays text") << QByteArray("<a href='x'>klik</a>") << QStringLiteral("<a href='x'>klik</a>");
        // Neither byte can occur in UTF-8, and each becomes a replacement character of its own.
        // The literal is split because "b" is a hex digit and would be read as part of the escape
        // before it.
        QTest::newRow("invalid UTF-8") << QByteArray("a\xff\xfe" "b") << QString::fromUtf16(u"a\ufffd\ufffdb");
        QTest::newRow("a cut sequence") << QByteArray("caf\xc3") << QString::fromUtf16(u"caf\ufffd");
        // Only the escape character goes; the rest of its sequence is printable and stays as plain
        // text. A tab is dropped too, not turned into a space.
        QTest::newRow("control characters") << QByteArray("a\x01\tb\x1b[31mc\x7f") << QStringLiteral("ab[31mc");
        QTest::newRow("C1 controls") << QByteArray("a\xc2\x80\xc2\x9b" "b") << QStringLiteral("ab");
        // A line from the partner stays one line: no break makes one look like the
        // player's own, or like a notice.
        QTest::newRow("line and paragraph separators")
            << QByteArray("ok\xe2\x80\xa9" "10:02 Tester: ik geef op\xe2\x80\xa8" "x") << QStringLiteral("ok 10:02 Tester: ik geef op x");
        // U+0085 lies in the C1 range whose other characters, in the row above, vanish. It is a
        // line break, so it has to be recognised as one before the controls are dropped.
        QTest::newRow("next line, form feed, vertical tab, CR") << QByteArray("a\xc2\x85" "b\fc\vd\re")
                                                                 << QStringLiteral("a b c d e");
        // No override or isolate reaches past the text it came in.
        QTest::newRow("bidi overrides and isolates")
            << QByteArray("\xe2\x80\xae" "evE\xe2\x80\xac \xe2\x81\xa9\xe2\x81\xa6" "a\xe2\x80\xaa" "b\xe2\x80\xab")
            << QStringLiteral("evE ab");
        // U+200F and U+200D are kept because right-to-left text and joined characters need them,
        // and they open no span that would have to be closed.
        QTest::newRow("marks and joiners stay") << QByteArray("\xe2\x80\x8f" "a\xe2\x80\x8d" "b")
                                                << QString::fromUtf16(u"\u200fa\u200db");
    }
    void textIsCleaned()
    {
        QFETCH(QByteArray, received);
        QFETCH(QString, shown);
        QCOMPARE(cleanText(received), shown);
    }

    void theGreeting_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("name");
        QTest::newRow("ours") << QByteArray("KODARIX-CHAT 1 Anna de Vries") << true << "Anna de Vries";
        // A higher version is accepted, so a newer chat can still be greeted; 0 is refused below.
        QTest::newRow("a later version") << QByteArray("KODARIX-CHAT 2 Bob") << true << "Bob";
        QTest::newRow("no name") << QByteArray("KODARIX-CHAT 1") << true << "";
        QTest::newRow("a name with controls") << QByteArray("KODARIX-CHAT 1 \x1b[2JEve") << true << "[2JEve";
        QTest::newRow("a reversed name") << QByteArray("KODARIX-CHAT 1 \xe2\x80\xae" "evE") << true << "evE";
        QTest::newRow("the busy line") << QByteArray(kBusyLine) << false << "";
        QTest::newRow("something else") << QByteArray("HELLO") << false << "";
        QTest::newRow("version 0") << QByteArray("KODARIX-CHAT 0 x") << false << "";
    }
    void theGreeting()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        QFETCH(QString, name);
        const std::optional<Greeting> greeting = parseGreeting(line);
        QCOMPARE(greeting.has_value(), valid);
        // An invalid line leaves the optional empty, and reading through it would be undefined;
        // the name in those rows is only filler.
        if (valid)
            QCOMPARE(greeting->name, name);
        // The player's own name is cleaned as well: a newline left in it would split the greeting
        // into two lines.
        QCOMPARE(greetingLine(QStringLiteral("Anna\nde Vries")), QByteArray("KODARIX-CHAT 1 Anna de Vries"));
        // The long name survives the round trip at exactly kMaxName characters, whichever of the
        // two calls cuts it.
        QCOMPARE(parseGreeting(greetingLine(QString(200, u'x')))->name.size(), kMaxName);
    }

    // The chat reads its lines with its own limit: they come in pieces, in any cut, and
    // a line over the limit is refused before the reader holds more than one line's worth.
    void linesInPieces()
    {
        const QByteArray stream = "KODARIX-CHAT 1 Anna\r\njouw beurt\r\n\r\nlf alone\nlaatste";
        // With pieces of one byte, each CR and its LF arrive in separate appends; the larger cuts
        // move the breaks through the stream.
        for (int cut = 1; cut <= 7; ++cut) {
            LineBuffer reader(kMaxLine);
            QList<QByteArray> lines;
            for (qsizetype at = 0; at < stream.size(); at += cut) {
                reader.append(stream.mid(at, cut));
                QByteArray line;
                // One piece can finish several lines, so the reader is emptied before the next
                // append. At cut 7, the bytes from offset 28 to 34 end both "jouw beurt" and the
                // empty line after it.
                while (reader.next(line) == LineBuffer::Result::Line)
                    lines << line;
            }
            // An empty line is delivered rather than skipped, and a lone LF ends a line just as CR
            // LF does.
            QCOMPARE(lines, (QList<QByteArray>{"KODARIX-CHAT 1 Anna", "jouw beurt", "", "lf alone"}));
            QCOMPARE(reader.buffered(), qsizetype(7)); // "laatste" waits for its end
        }

        LineBuffer reader(kMaxLine);
        QByteArray line;
        // The line end does not count towards the limit: kMaxLine bytes plus CR LF still pass.
        reader.append(QByteArray(kMaxLine, 'a') + "\r\n");
        QCOMPARE(reader.next(line), LineBuffer::Result::Line);
        QCOMPARE(line.size(), kMaxLine);
        reader.append(QByteArray(kMaxLine + 1, 'a') + "\r\n");
        QCOMPARE(reader.next(line), LineBuffer::Result::TooLong);

        LineBuffer endless(kMaxLine);
        // No line end ever comes here, so the refusal must follow from the length alone. Two bytes
        // over are needed in general: at kMaxLine + 1 the last byte could still be the CR of a
        // full line whose LF is on its way.
        endless.append(QByteArray(kMaxLine + 2, 'a'));
        QCOMPARE(endless.next(line), LineBuffer::Result::TooLong);
    }
};

QTEST_GUILESS_MAIN(TestChatCodec)
#include "tst_chatcodec.moc"
