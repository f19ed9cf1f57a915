// The same game on another computer: every game against the computer has a number, which
// "Spel nummer..." plays again on any copy, and "Code van de dag" is the same game on every
// copy on the same date, counted once a day.
#include "formfixture.h"
#include "rules/codefile.h"
#include "rules/gamenumber.h"
#include "timeout.h"
#include "window/alonetexts.h"

#include <QAction>
#include <QLabel>
#include <QTest>

Q_DECLARE_METATYPE(Level)

class TestNumbered : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup() { m_f.reset(); }

    // The number under the board, typed in here later or on another copy at the same
    // level, gives the same code; the prompt names the level.
    void aNumberTypedInGivesTheGameItCameFrom_data()
    {
        QTest::addColumn<Level>("level");
        for (const Level &level : kLevels)
            QTest::newRow(level.key().constData()) << level;
    }
    void aNumberTypedInGivesTheGameItCameFrom()
    {
        QFETCH(Level, level);
        const FormControls c = ui(m_f->form());
        c.levelItem(level)->trigger();
        c.NewComputerGame1->trigger();
        const int number = m_f->state().gameNumber;
        const QByteArray code = m_f->readFile("code");
        const QString line = c.Spel1->text();
        QCOMPARE(line, QStringLiteral("Spel %1, %2").arg(number).arg(levelName(level)));
        // Other games meanwhile.
        do
            c.NewComputerGame1->trigger();
        while (m_f->readFile("code") == code);

        m_f->dialogs.inputs.push_back(QStringLiteral(" %1 ").arg(number));
        c.SpelNummer1->trigger();
        QCOMPARE(m_f->dialogs.inputRequests.size(), 1);
        QCOMPARE(m_f->dialogs.inputRequests[0].caption, QStringLiteral("Spel nummer"));
        QCOMPARE(m_f->dialogs.inputRequests[0].prompt,
                 QStringLiteral("Het nummer van het spel, 1 tot en met 999999 (niveau: %1):").arg(levelName(level)));
        QCOMPARE(m_f->readFile("code"), code);
        QCOMPARE(c.Spel1->text(), line);
        QVERIFY(c.Computer1->isChecked());
        QCOMPARE(m_f->state().TryCodes[1], kEmptyCode);
        QVERIFY(m_f->dialogs.messages.isEmpty());

        FormFixture other;
        ui(other.form()).levelItem(level)->trigger();
        other.dialogs.inputs.push_back(QString::number(number));
        ui(other.form()).SpelNummer1->trigger();
        QCOMPARE(other.readFile("code"), code);
        QCOMPARE(ui(other.form()).Spel1->text(), line);
    }

    // What is no number a game has is refused with a box, and nothing changes; Cancel
    // changes nothing either.
    void aNumberThatIsNoneIsRefused_data()
    {
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::newRow("zero") << std::optional<QString>("0");
        QTest::newRow("past the last") << std::optional<QString>("1000000");
        QTest::newRow("below zero") << std::optional<QString>("-5");
        QTest::newRow("letters") << std::optional<QString>("spel");
        QTest::newRow("nothing") << std::optional<QString>("");
        QTest::newRow("Annuleren") << std::optional<QString>();
    }
    void aNumberThatIsNoneIsRefused()
    {
        QFETCH(std::optional<QString>, typed);
        const FormControls c = ui(m_f->form());
        c.NewComputerGame1->trigger();
        m_f->setCodeLine(QStringLiteral("!rrrr"));
        m_f->clickToevoegen();
        const GameState before = m_f->state();
        const QByteArray code = m_f->readFile("code");
        m_f->dialogs.inputs.push_back(typed);
        c.SpelNummer1->trigger();
        if (typed)
            QCOMPARE(m_f->dialogs.messages,
                     QStringList{QStringLiteral("\"%1\" is geen spelnummer: een spelnummer is 1 tot en met 999999.")
                                     .arg(*typed)});
        else
            QVERIFY(m_f->dialogs.messages.isEmpty());
        QCOMPARE(m_f->state(), before);
        QCOMPARE(m_f->readFile("code"), code);
    }

    // Two runs on the same date play the same code, with the date under the board; the
    // next date another. The code is the date's at the default level, whatever level is
    // chosen: one game a day for everyone.
    void theCodeOfTheDayIsTheSameOnTheSameDate_data()
    {
        QTest::addColumn<Level>("chosen");
        for (const Level &level : kLevels)
            QTest::newRow(level.key().constData()) << level;
    }
    void theCodeOfTheDayIsTheSameOnTheSameDate()
    {
        QFETCH(Level, chosen);
        const QDate date(2026, 12, 18);
        m_f->today = date;
        ui(m_f->form()).levelItem(chosen)->trigger();
        ui(m_f->form()).CodeVanDeDag1->trigger();
        const QByteArray code = m_f->readFile("code");
        QCOMPARE(decodeCodeFile(code), dayCode(date, Level{}));
        QCOMPARE(ui(m_f->form()).Spel1->text(),
                 QStringLiteral("Code van de dag 18-12-2026, %1").arg(levelName(Level{})));
        QCOMPARE(m_f->state().day, date);
        QCOMPARE(m_f->state().level, Level{});
        QCOMPARE(m_f->state().gameNumber, 0);
        // The level chosen stays for the next game.
        QVERIFY(ui(m_f->form()).levelItem(chosen)->isChecked());

        m_f.reset();
        m_f = std::make_unique<FormFixture>(false);
        m_f->today = date;
        ui(m_f->form()).CodeVanDeDag1->trigger();
        QCOMPARE(m_f->readFile("code"), code);

        m_f->today = date.addDays(1);
        ui(m_f->form()).CodeVanDeDag1->trigger();
        QVERIFY(m_f->readFile("code") != code);
        QCOMPARE(decodeCodeFile(m_f->readFile("code")), dayCode(date.addDays(1), Level{}));
        QCOMPARE(ui(m_f->form()).Spel1->text(),
                 QStringLiteral("Code van de dag 19-12-2026, %1").arg(levelName(Level{})));
    }

    // The day's game counts with its date, once: played again the same day, its code is
    // known, and it counts nowhere; the next day's counts.
    void theCodeOfTheDayCountsOnceADay()
    {
        const FormControls c = ui(m_f->form());
        m_f->nowMs = 1000;
        c.CodeVanDeDag1->trigger();
        m_f->nowMs += 42'000;
        m_f->addTry("!" + m_f->hiddenCode());
        QCOMPARE(m_f->results.details, QStringList{"ComputerWon 1 8h 42s 2026-12-18"});
        QCOMPARE(m_f->results.kept.day.won, 1);
        QCOMPARE(m_f->results.kept.lastDay, 20261218);
        QCOMPARE(m_f->results.kept.level().played(), qint64(0));

        c.CodeVanDeDag1->trigger();
        m_f->addTry("!" + m_f->hiddenCode());
        QCOMPARE(m_f->results.kept.day.played(), qint64(1));
        QCOMPARE(m_f->results.kept.level().played(), qint64(0));

        m_f->today = m_f->today.addDays(1);
        c.CodeVanDeDag1->trigger();
        c.Opgeven1->trigger();
        QCOMPARE(m_f->results.details.last(), QStringLiteral("ComputerLost 1 8h 2026-12-19"));
        QCOMPARE(m_f->results.kept.day.lost, 1);
        QCOMPARE(m_f->results.kept.lastDay, 20261219);
    }

    // With a peer connected, a game alone of either kind asks first.
    void withAPeerConnectedItAsksFirst_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("Spel nummer") << "SpelNummer1";
        QTest::newRow("Code van de dag") << "CodeVanDeDag1";
    }
    void withAPeerConnectedItAsksFirst()
    {
        QFETCH(QString, item);
        m_f->writeCodeFile({1, 3, 3, 8});
        m_f->link.acceptPeer();
        m_f->dialogs.inputs.push_back(QStringLiteral("17"));
        m_f->dialogs.answers.push_back(Dialogs::Answer::No);
        m_f->form().findChild<QAction *>(item)->trigger();
        QCOMPARE(m_f->dialogs.questions.size(), 1);
        QVERIFY(!ui(m_f->form()).Computer1->isChecked());
        QCOMPARE(m_f->hiddenCode(), QStringLiteral("gbbs"));
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestNumbered)
#include "tst_numbered.moc"
