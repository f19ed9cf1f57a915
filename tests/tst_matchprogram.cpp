// Two real copies play a match through their windows, each in a folder of its own with
// its settings there, under an Xvfb of the test's own; the score line of each is read as
// a screen reader reads it, over an accessibility bus of the test's own.
#include "codefilebytes.h"
#include "program.h"
#include "rules/codefile.h"
#include "screenreader.h"
#include "timeout.h"
#include "window/boardsize.h"
#include "xsession.h"

#include <QFile>
#include <QTest>

namespace {

const QString kCracked = QStringLiteral("Spel is afgelopen!\nJe verliest!\nTegenspeler kraakt je code.");
const QString kBreakerWins = QStringLiteral("Code klopt!\nJij wint!");

} // namespace

class TestMatchProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        START_X_OR_SKIP(m_x);
        START_SCREEN_READER_OR_SKIP(m_reader);
    }

    // Round 1 made by the first copy, broken by the second on row 3; round 2 made by the
    // second by itself as its player closes the win, broken by the first on row 2. After
    // each round both windows show the same score, each from its own side; after the
    // second the first copy, which is to make round 3, asks whether the match goes on, and
    // No ends it with its winner.
    void twoCopiesPlayATwoRoundMatch()
    {
        const quint16 firstPort = freePort();
        Program first(Program::game(), m_x.display(), {"--port", QString::number(firstPort), "--bind", "127.0.0.1"},
                      m_reader.environment());
        Program second(Program::game(), m_x.display(), {"--port", QString::number(freePort()), "--bind", "127.0.0.1"},
                       m_reader.environment());
        QVERIFY(writeCodeFile(first.file("code"), {1, 3, 3, 8})); // gbbs
        const QString firstWindow = m_x.waitForNewWindow(first.process, {});
        const QString secondWindow = m_x.waitForNewWindow(second.process, {});
        QVERIFY(!firstWindow.isEmpty() && !secondWindow.isEmpty());

        // "Wedstrijd" in each, remembered in each one's own settings.
        for (Program *copy : {&first, &second}) {
            m_x.keys(copy == &first ? firstWindow : secondWindow, {"alt+s", "w"});
            QTRY_VERIFY_WITH_TIMEOUT(settings(*copy).contains("wedstrijd=true"), kTimeout);
        }

        // The second connects to the first; from then on both show the match.
        m_x.keys(secondWindow, {"alt+b", "v"}); // "Verbinden..."
        const QString addressBox = m_x.waitForNewWindow(second.process, {secondWindow});
        QVERIFY(!addressBox.isEmpty());
        m_x.type(addressBox, QStringLiteral("127.0.0.1:%1").arg(firstPort));
        m_x.keys(addressBox, {"Return"});
        QVERIFY(m_x.waitForGone(second.process, addressBox));
        QVERIFY(m_x.answerBox(second.process, secondWindow)); // "verbonden.."
        QVERIFY(m_x.answerBox(first.process, firstWindow));   // "verbonden.."
        QVERIFY(showsScore(first, 1, 0, 0));
        QVERIFY(showsScore(second, 1, 0, 0));

        // Round 1: the first sends its code; the second, the breaker now by itself,
        // breaks it on row 3.
        m_x.keys(firstWindow, {"alt+s", "m"});                // "Codemaker/ Zend Nieuw Spel"
        QVERIFY(m_x.answerBox(first.process, firstWindow));   // "Spel Verzonden..."
        QVERIFY(m_x.answerBox(second.process, secondWindow)); // "Verborgen code ontvangen"
        playTries(secondWindow, {"!rrrr", "!yyyy", "!gbbs"});
        QVERIFY(showsText(first, kCracked + "\nJij krijgt 3 punten voor deze ronde."));
        QVERIFY(showsText(second, kBreakerWins + "\nTegenspeler krijgt 3 punten voor deze ronde."));
        // The score with the round's points, while its end is told.
        QVERIFY(showsScore(first, 1, 3, 0));
        QVERIFY(showsScore(second, 1, 0, 3));

        // Closing the win makes round 2 on the second: a new random code of its own, sent.
        QVERIFY(m_x.answerBox(first.process, firstWindow));
        QVERIFY(m_x.answerBox(second.process, secondWindow));
        QVERIFY(m_x.answerBox(second.process, secondWindow)); // "Spel Verzonden..."
        QVERIFY(m_x.answerBox(first.process, firstWindow));   // "Verborgen code ontvangen"
        QCOMPARE(second.read("code").size(), kCodeFileSize);
        const QByteArray code = decodeCodeFile(second.read("code"));
        QVERIFY(showsScore(first, 2, 3, 0));
        QVERIFY(showsScore(second, 2, 0, 3));

        // Round 2: the first, the breaker now, breaks it on row 2.
        const QString wrong = code == "yyyy" ? QStringLiteral("!oooo") : QStringLiteral("!yyyy");
        playTries(firstWindow, {wrong, "!" + QString::fromLatin1(code)});
        QVERIFY(showsText(first, kBreakerWins + "\nTegenspeler krijgt 2 punten voor deze ronde."));
        QVERIFY(showsText(second, kCracked + "\nJij krijgt 2 punten voor deze ronde."));
        QVERIFY(showsScore(first, 2, 3, 2));
        QVERIFY(showsScore(second, 2, 2, 3));

        // The first makes round 3: once its win is closed it asks first. Enter is "Nee",
        // which ends the match with its winner, and "Nee" again: no other match.
        QVERIFY(m_x.answerBox(second.process, secondWindow));
        QVERIFY(m_x.answerBox(first.process, firstWindow));
        QVERIFY(showsText(first, "Ronde 2 is uit: jij 3, tegenspeler 2.\nNog een ronde? Nee beëindigt de wedstrijd."));
        QVERIFY(m_x.answerBox(first.process, firstWindow));
        QVERIFY(showsText(first, "De wedstrijd is uit na 2 rondes: jij wint met 3 tegen 2.\nNog een wedstrijd?"));
        QVERIFY(m_x.answerBox(first.process, firstWindow));
        QTRY_VERIFY_WITH_TIMEOUT(settings(first).contains("wedstrijd=false"), kTimeout);
        // Its score line is gone; the second, whose player has not ended it, still shows
        // the match.
        QTRY_VERIFY_WITH_TIMEOUT(!m_reader.texts(first.process.processId()).isEmpty()
                                     && m_reader.textStartingWith(first.process.processId(), "Wedstrijd").isEmpty(),
                                 kTimeout);
        QVERIFY(showsScore(second, 2, 2, 3));
        QVERIFY(second.process.state() == QProcess::Running && first.process.state() == QProcess::Running);
    }

private:
    static QByteArray settings(const Program &copy)
    {
        QFile file(copy.file(QStringLiteral("Kodarix/Kodarix.conf")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Waits until the screen reader reads the text in one of the copy's windows; false,
    // with what it read, when it does not.
    bool showsText(Program &copy, const QString &text)
    {
        const qint64 pid = copy.process.processId();
        QString read;
        if (QTest::qWaitFor([&] { return (read = m_reader.textStartingWith(pid, text.left(12))) == text; }, kTimeout))
            return true;
        qWarning("expected \"%s\", read \"%s\" (%s)", qPrintable(text), qPrintable(read),
                 qPrintable(m_reader.lastError()));
        return false;
    }
    bool showsScore(Program &copy, int round, int mine, int theirs)
    {
        return showsText(copy, QStringLiteral("Wedstrijd, ronde %1: jij %2, tegenspeler %3").arg(round).arg(mine).arg(theirs));
    }

    // Each try typed into the code line and added with Enter.
    void playTries(const QString &window, const QStringList &tries)
    {
        const int menuBar = m_x.geometry(window)["HEIGHT"] - kBoardHeight;
        m_x.xdotool({"mousemove", "--window", window, "60", QString::number(menuBar + 15), "click", "1"});
        for (const QString &line : tries) {
            m_x.keys(window, {"ctrl+a"});
            m_x.type(window, line);
            m_x.keys(window, {"Return"});
        }
    }

    XSession m_x;
    ScreenReader m_reader;
};

QTEST_GUILESS_MAIN(TestMatchProgram)
#include "tst_matchprogram.moc"
