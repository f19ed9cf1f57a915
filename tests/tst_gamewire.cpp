/*
 * Checks the lines of text that two copies of the game exchange. A try or a hidden code is turned
 * into a line by tryLine or hiddenCodeLine, and read turns a line back into a kind and a text. How
 * a line is read depends on the receiver's role as well as on its leading "!", so the tests cover
 * writing, the round trip and single received lines for both roles.
 */
#include "rules/gamewire.h"

#include <QTest>

using GameWire::Received;
// Needed for Kind to serve as a column type in addColumn and QFETCH below.
Q_DECLARE_METATYPE(Received::Kind)

class TestGameWire : public QObject
{
    Q_OBJECT

private slots:
    void sent()
    {
        // A try goes as the code line stands, a shortened one too; a code as it is.
        QCOMPARE(GameWire::tryLine("!grby"), QByteArray("!grby"));
        QCOMPARE(GameWire::tryLine("!gr"), QByteArray("!gr"));
        QCOMPARE(GameWire::hiddenCodeLine("psow"), QByteArray("psow"));
    }

    // What one copy sends, the other reads as it was meant: the breaker's try as the
    // maker's try, the maker's code as the breaker's hidden code.
    void whatIsSentIsReadAsMeant()
    {
        // The flag true reads as the code maker. A try with a gap, and even a bare "!", must come
        // back unchanged as a try.
        for (const QByteArray &codeLine : {QByteArray("!grby"), QByteArray("!g-b"), QByteArray("!")})
            QCOMPARE(GameWire::read(GameWire::tryLine(codeLine), true), (Received{Received::Kind::Try, codeLine}));
        for (const Code &code : {Code("psow"), Code("gg")})
            QCOMPARE(GameWire::read(GameWire::hiddenCodeLine(code), false),
                     (Received{Received::Kind::HiddenCode, code}));
    }

    void received_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("codeMaker");
        QTest::addColumn<Received::Kind>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("a try, to the code maker") << QByteArray("!grby") << true << Received::Kind::Try << QByteArray("!grby");
        QTest::newRow("a shortened try") << QByteArray("!g") << true << Received::Kind::Try << QByteArray("!g");
        // Tries are not cut to four colours, whereas codes are: "psowgg" below becomes "psow".
        QTest::newRow("a long try stays whole") << QByteArray("!grbyoo") << true << Received::Kind::Try << QByteArray("!grbyoo");
        QTest::newRow("a code, to the code maker") << QByteArray("psow") << true << Received::Kind::HiddenCode << QByteArray("psow");
        QTest::newRow("a code, to the breaker") << QByteArray("psow") << false << Received::Kind::HiddenCode << QByteArray("psow");
        QTest::newRow("a longer code: its first four") << QByteArray("psowgg") << false << Received::Kind::HiddenCode << QByteArray("psow");
        QTest::newRow("a short code") << QByteArray("ps") << false << Received::Kind::HiddenCode << QByteArray("ps");
        // The "!" marks a try only for the code maker. To the breaker it is an ordinary character
        // and counts as one of the four, so "!grby" is cut to "!grb".
        QTest::newRow("a try, to the breaker, is a code") << QByteArray("!grby") << false << Received::Kind::HiddenCode << QByteArray("!grb");
        QTest::newRow("empty, to the code maker") << QByteArray() << true << Received::Kind::Nothing << QByteArray();
        QTest::newRow("empty, to the breaker") << QByteArray() << false << Received::Kind::Nothing << QByteArray();
    }
    void received()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, codeMaker);
        QFETCH(Received::Kind, kind);
        QFETCH(QByteArray, text);
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(GameWire::read(line, codeMaker), (Received{kind, text}));
    }
};

// These functions only work on byte arrays, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestGameWire)
#include "tst_gamewire.moc"
