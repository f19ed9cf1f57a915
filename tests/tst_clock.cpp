// The clock of a game against the computer: it runs from the game's start, stands still
// while a box is up or the window is minimised, stops at the game's end and gives a win
// its time; "Opgeven" shows the code and counts a loss.
#include "formfixture.h"
#include "timeout.h"
#include "window/tframe23.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup() { m_f.reset(); }

    // Nothing to time before a game against the computer; from Ctrl+N on the clock runs,
    // and a win stops it and keeps its time.
    void aWinKeepsTheTimeOfItsGame()
    {
        const FormControls c = ui(m_f->form());
        QVERIFY(!c.Klok1->isVisible());
        m_f->nowMs = 5000;
        c.NewComputerGame1->trigger();
        QVERIFY(c.Klok1->isVisible());
        QCOMPARE(c.Klok1->text(), QStringLiteral("0:00"));
        m_f->nowMs += 65'400;
        QTRY_COMPARE_WITH_TIMEOUT(c.Klok1->text(), QStringLiteral("1:05"), kTimeout);
        QCOMPARE(c.Klok1->accessibleName(), QStringLiteral("Speeltijd 1:05"));
        m_f->addTry("!" + m_f->hiddenCode());
        QCOMPARE(m_f->results.details, QStringList{"ComputerWon 1 8h 65s"});

        // The time stays as it was: a box comes and goes, which looks at the clock again.
        m_f->nowMs += 3'600'000;
        m_f->dialogs.whileDialogShown = [](QDialog &) {};
        c.About1->trigger();
        QCOMPARE(m_f->dialogs.dialogs.size(), 1);
        QCOMPARE(c.Klok1->text(), QStringLiteral("1:05"));
        QVERIFY(c.Klok1->isVisible());
        // The next game starts from zero; a game with nobody opposite shows no clock.
        c.NewComputerGame1->trigger();
        QCOMPARE(c.Klok1->text(), QStringLiteral("0:00"));
        c.Computer1->trigger();
        QVERIFY(!c.Klok1->isVisible());
    }

    // While a box of the window is up, the clock stands still, whatever put it up; it goes
    // on once the box is closed. The box stays up through a nested event loop, as a real
    // one does, while the time moves on and the clock's own timer fires.
    void theClockStandsStillWhileABoxIsUp()
    {
        const FormControls c = ui(m_f->form());
        c.NewComputerGame1->trigger();
        m_f->nowMs += 10'000;
        QTRY_COMPARE_WITH_TIMEOUT(c.Klok1->text(), QStringLiteral("0:10"), kTimeout);

        auto *tick = m_f->form().findChild<QTimer *>(QStringLiteral("clockTick"));
        QVERIFY(tick && tick->isActive());
        QSignalSpy ticks(tick, &QTimer::timeout);
        QString whileUp;
        m_f->dialogs.whileMessageShown = [&](const QString &) {
            m_f->nowMs += 50'000;
            ticks.clear();
        };
        m_f->dialogs.closeMessageWhen = [&] {
            whileUp = c.Klok1->text();
            return ticks.size() >= 2;
        };
        // A number that is none: its box says so.
        m_f->dialogs.inputs.push_back(QStringLiteral("nul"));
        c.SpelNummer1->trigger();
        QCOMPARE(m_f->dialogs.messages.size(), 1);
        QCOMPARE(whileUp, QStringLiteral("0:10"));
        m_f->dialogs.closeMessageWhen = {};

        m_f->nowMs += 5'000;
        QTRY_COMPARE_WITH_TIMEOUT(c.Klok1->text(), QStringLiteral("0:15"), kTimeout);
        m_f->addTry("!" + m_f->hiddenCode());
        QCOMPARE(m_f->results.details, QStringList{"ComputerWon 1 8h 15s"});
    }

    // Minimised, the game stands still too.
    void theClockStandsStillWhileTheWindowIsMinimised()
    {
        const FormControls c = ui(m_f->form());
        c.NewComputerGame1->trigger();
        m_f->nowMs += 20'000;
        m_f->form().showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(m_f->form().isMinimized(), kTimeout);
        m_f->nowMs += 600'000;
        m_f->form().showNormal();
        QTRY_VERIFY_WITH_TIMEOUT(!m_f->form().isMinimized(), kTimeout);
        m_f->nowMs += 2'000;
        QTRY_COMPARE_WITH_TIMEOUT(c.Klok1->text(), QStringLiteral("0:22"), kTimeout);
        m_f->addTry("!" + m_f->hiddenCode());
        QCOMPARE(m_f->results.details, QStringList{"ComputerWon 1 8h 22s"});
    }

    // "Opgeven" shows the code as a loss on row 12 does, counts a loss of the level
    // without a time, and the game takes no more tries; it is there only while a game
    // against the computer is under way.
    void givingUpShowsTheCodeAndCountsALoss()
    {
        const FormControls c = ui(m_f->form());
        QVERIFY(!c.Opgeven1->isEnabled());
        c.levelItem({6, true})->trigger();
        c.NewComputerGame1->trigger();
        QVERIFY(c.Opgeven1->isEnabled());
        const QByteArray hidden = m_f->hiddenCode().toLatin1();
        const QByteArray wrong = hidden.at(0) == 'g' ? "rrrr" : "gggg";
        m_f->addTry("!" + QString::fromLatin1(wrong));
        m_f->addTry("!" + QString::fromLatin1(wrong));
        m_f->nowMs += 30'000;
        m_f->log.takeAll();

        c.Opgeven1->trigger();
        QVERIFY(c.Frame231->isVisible());
        QByteArray shown;
        for (int position = 1; position <= kCodeLength; ++position)
            shown += letterOf(c.Frame231->codeCell(position)->color());
        QCOMPARE(shown, hidden);
        QCOMPARE(m_f->results.details, QStringList{"ComputerLost 3 6h"});
        QCOMPARE(m_f->log.events, QStringList{"play gameover async"});
        QVERIFY(!c.Opgeven1->isEnabled());
        QVERIFY(!c.Tip1->isEnabled());
        QCOMPARE(c.Klok1->text(), QStringLiteral("0:30"));

        // The code shown is no try of this game any more.
        QTest::keyClick(c.Frame231->okButton(), Qt::Key_Return);
        m_f->addTry("!" + QString::fromLatin1(hidden));
        QCOMPARE(m_f->state().TryCodes[3], kEmptyCode);
        QCOMPARE(m_f->results.added.size(), 1);
        c.NewComputerGame1->trigger();
        QVERIFY(c.Opgeven1->isEnabled());
    }

    // A loaded game has no clock: how long it was played before, nobody knows. Its win
    // counts without a time.
    void aLoadedGameHasNoClock()
    {
        const FormControls c = ui(m_f->form());
        c.NewComputerGame1->trigger();
        m_f->addTry(QStringLiteral("!gggg") == "!" + m_f->hiddenCode() ? QStringLiteral("!rrrr") : QStringLiteral("!gggg"));
        c.Save1->trigger();
        QVERIFY(m_f->load());
        QVERIFY(!c.Klok1->isVisible());
        m_f->addTry("!" + m_f->hiddenCode());
        QCOMPARE(m_f->results.details, QStringList{"ComputerWon 2 8h"});
    }

    // "Computer" checked again times only a game that begins with it, on an empty board:
    // not one under way, whose start the clock did not see, nor one that has ended.
    void computerTimesOnlyAGameThatBeginsWithIt_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("timed");
        QTest::newRow("on an empty board") << "nothing" << true;
        QTest::newRow("during a game") << "a try" << false;
        QTest::newRow("after a win") << "a win" << false;
    }
    void computerTimesOnlyAGameThatBeginsWithIt()
    {
        QFETCH(QString, before);
        QFETCH(bool, timed);
        const FormControls c = ui(m_f->form());
        if (before == "nothing") {
            m_f->writeCodeFile({1, 3, 3, 8});
        } else {
            c.NewComputerGame1->trigger();
            m_f->addTry(before == "a win" ? "!" + m_f->hiddenCode() : wrongTry());
            c.Computer1->trigger();
            QVERIFY(!c.Klok1->isVisible());
        }
        m_f->nowMs += 40'000;
        c.Computer1->trigger();
        QVERIFY(c.Computer1->isChecked());
        QCOMPARE(c.Klok1->isVisible(), timed);
        if (timed)
            QCOMPARE(c.Klok1->text(), QStringLiteral("0:00"));
        m_f->nowMs += 7'000;
        m_f->addTry("!" + m_f->hiddenCode());
        if (before == "a win") {
            // The game had ended: the try is refused, and nothing more is counted.
            QCOMPARE(m_f->results.details, QStringList{"ComputerWon 1 8h 0s"});
            QVERIFY(!c.Klok1->isVisible());
            return;
        }
        QCOMPARE(m_f->results.details.last(),
                 timed ? QStringLiteral("ComputerWon 1 8h 7s") : QStringLiteral("ComputerWon 2 8h"));
    }

    // "Alles Wissen" keeps a game under way on its clock, and times a game against a new
    // code from zero; against a code the player knows something of (shown, played before
    // "Computer" was checked again, or loaded) the game has no time, and its win counts
    // without one.
    void allesWissenTimesOnlyANewCode_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<QStringList>("counted");
        QTest::newRow("during a game") << "a try" << true << QStringList{"ComputerWon 1 8h 25s"};
        QTest::newRow("after giving up") << "giving up" << false << QStringList{"ComputerLost 2 8h", "ComputerWon 1 8h"};
        QTest::newRow("after a win and a new code")
            << "a win, a new code" << true << QStringList{"ComputerWon 1 8h 0s", "ComputerWon 1 8h 5s"};
        QTest::newRow("after Computer again") << "Computer again" << false << QStringList{"ComputerWon 1 8h"};
        QTest::newRow("after a load") << "a load" << false << QStringList{"ComputerWon 1 8h"};
    }
    void allesWissenTimesOnlyANewCode()
    {
        QFETCH(QString, before);
        QFETCH(bool, timed);
        QFETCH(QStringList, counted);
        const FormControls c = ui(m_f->form());
        c.NewComputerGame1->trigger();
        if (before == "a win, a new code") {
            m_f->addTry("!" + m_f->hiddenCode());
            m_f->writeCodeFile(m_f->hiddenCode() == QLatin1String("oooo") ? QList<qint32>{1, 3, 3, 8} : QList<qint32>{5, 5, 5, 5});
        } else {
            m_f->addTry(wrongTry());
        }
        m_f->nowMs += 20'000;
        if (before == "giving up") {
            c.Opgeven1->trigger();
            QTest::keyClick(c.Frame231->okButton(), Qt::Key_Return);
        } else if (before == "Computer again") {
            c.Computer1->trigger();
            c.Computer1->trigger();
        } else if (before == "a load") {
            c.Save1->trigger();
            QVERIFY(m_f->load());
        }
        c.Clear1->trigger();
        QCOMPARE(m_f->state().TryCodes[1], kEmptyCode);
        QCOMPARE(c.Klok1->isVisible(), timed);
        m_f->nowMs += 5'000;
        m_f->addTry("!" + m_f->hiddenCode());
        QCOMPARE(m_f->dialogs.messages.last(), QStringLiteral("Code klopt!\nJij wint!"));
        QCOMPARE(m_f->results.details, counted);
    }

private:
    // A try that is not the code.
    QString wrongTry() const { return m_f->hiddenCode() == QLatin1String("gggg") ? QStringLiteral("!rrrr") : QStringLiteral("!gggg"); }
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
