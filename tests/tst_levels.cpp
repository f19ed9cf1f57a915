// The level of a game against the computer: "Niveau" chooses it and the game remembers
// it; "Nieuw spel tegen de computer" writes a code of that level, with the game's number
// under the board; the tip and the check of pegs that no code gives keep to the level's
// codes; the assistant's new code and hint follow it; a game over the network keeps to
// the default level.
#include "assistant/assistantwindow.h"
#include "companionfixtures.h"
#include "formfixture.h"
#include "files/codefiles.h"
#include "files/preferences.h"
#include "rules/codefile.h"
#include "rules/gamenumber.h"
#include "savedgames/savedgamefiles.h"
#include "solver/suggestion.h"
#include "timeout.h"
#include "window/alonetexts.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

Q_DECLARE_METATYPE(Level)

namespace {

void levelRows()
{
    QTest::addColumn<Level>("level");
    for (const Level &level : kLevels)
        QTest::newRow(level.key().constData()) << level;
}

} // namespace

class TestLevels : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup() { m_f.reset(); }

    // The default level is the game of eight colours that may repeat.
    void theDefaultLevelIsTodaysGame()
    {
        const FormControls c = ui(m_f->form());
        QVERIFY(c.levelItem({8, true})->isChecked());
        for (const Level &level : kLevels)
            QCOMPARE(c.levelItem(level)->isChecked(), level == Level{});
        QCOMPARE(Preferences::level(), Level{});
    }

    // Each level's new games have codes of that level only, each the code of the number
    // the window shows; the mark is the chosen level's alone, and it is remembered.
    void eachLevelsNewGameWritesACodeOfThatLevel_data() { levelRows(); }
    void eachLevelsNewGameWritesACodeOfThatLevel()
    {
        QFETCH(Level, level);
        const FormControls c = ui(m_f->form());
        c.levelItem(level)->trigger();
        for (const Level &each : kLevels)
            QCOMPARE(c.levelItem(each)->isChecked(), each == level);
        QCOMPARE(Preferences::level(), level);

        QSet<Code> codes;
        for (int game = 0; game < 30; ++game) {
            c.NewComputerGame1->trigger();
            const Code code = decodeCodeFile(m_f->readFile("code"));
            QVERIFY2(level.holds(code), code.constData());
            codes.insert(code);
            QVERIFY(c.Spel1->isVisible());
            const QString line = c.Spel1->text();
            const QString prefix = QStringLiteral("Spel ");
            const QString suffix = QStringLiteral(", ") + levelName(level);
            QVERIFY2(line.startsWith(prefix) && line.endsWith(suffix), qPrintable(line));
            const int number = line.mid(prefix.size(), line.size() - prefix.size() - suffix.size()).toInt();
            QCOMPARE(m_f->state().gameNumber, number);
            QCOMPARE(gameCode(number, level), code);
            QCOMPARE(m_f->state().level, level);
        }
        QVERIFY2(codes.size() > 20, qPrintable(QString::number(codes.size())));

        // A later run plays the same level.
        m_f.reset();
        m_f = std::make_unique<FormFixture>(false);
        QVERIFY(ui(m_f->form()).levelItem(level)->isChecked());
        ui(m_f->form()).NewComputerGame1->trigger();
        QCOMPARE(m_f->state().level, level);
        QVERIFY(level.holds(decodeCodeFile(m_f->readFile("code"))));
    }

    // Played with the tip alone, a game of the level takes only tries of the level, each
    // the solver's for the rows within the level's codes, and it is won in the solver's
    // tries at most.
    void theTipStaysWithinTheLevel_data() { levelRows(); }
    void theTipStaysWithinTheLevel()
    {
        QFETCH(Level, level);
        const FormControls c = ui(m_f->form());
        c.levelItem(level)->trigger();
        const Solver solver;
        for (int game = 0; game < 3; ++game) {
            c.NewComputerGame1->trigger();
            const Code code = decodeCodeFile(m_f->readFile("code"));
            int tries = 0;
            while (m_f->results.added.size() == game && tries < kRows) {
                const std::vector<PlayedRow> rows = playedRows(m_f->form().game().savedGame());
                const QByteArray tip = m_f->takeTip();
                QVERIFY2(level.holds(tip.mid(1)), tip.constData());
                QCOMPARE(tip.mid(1), *suggestFor(rows, solver, level).next);
                m_f->clickToevoegen();
                ++tries;
            }
            QCOMPARE(m_f->state().TryCodes[tries], code);
            QVERIFY2(tries <= Solver::plannedTries(level), qPrintable(QString::number(tries)));
        }
    }

    // Pegs that a code of eight colours may give, and no code of six: at the board game's
    // level the tip says which row cannot be; at the default level it has a try.
    void pegsThatNoCodeOfTheLevelGivesAreTold_data()
    {
        QTest::addColumn<Level>("level");
        QTest::addColumn<QString>("told");
        QTest::newRow("six colours") << Level{6, true}
                                     << "Rij 6 kan niet: geen code geeft deze pinnen samen met de rijen ervoor.";
        QTest::newRow("eight colours") << Level{} << "";
    }
    void pegsThatNoCodeOfTheLevelGivesAreTold()
    {
        QFETCH(Level, level);
        QFETCH(QString, told);
        const FormControls c = ui(m_f->form());
        c.levelItem(level)->trigger();
        c.NewComputerGame1->trigger();
        // Six tries of one colour each, without a peg: only white and silver are left.
        m_f->setState([](GameState &s) {
            const QByteArray letters = "grbyop";
            for (int row = 1; row <= 6; ++row)
                s.TryCodes[row] = QByteArray(4, letters.at(row - 1));
            s.CurrentTry = 7;
            s.tryCounter = QStringLiteral("7");
            s.highlightedRows.fill(false);
            s.highlightedRows[7] = true;
        });
        const GameState before = m_f->state();
        if (told.isEmpty()) {
            const std::vector<PlayedRow> rows = playedRows(m_f->form().game().savedGame());
            QCOMPARE(m_f->takeTip().mid(1), *suggestFor(rows, Solver(), level).next);
            QVERIFY(m_f->dialogs.messages.isEmpty());
            return;
        }
        c.Tip1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(m_f->dialogs.messages, QStringList{told}, kTimeout);
        QCOMPARE(m_f->state(), before);
    }

    // Over the network the breaker's tip is for any code, whatever the level chosen.
    void aGameOverTheNetworkKeepsToTheDefaultLevel()
    {
        const FormControls c = ui(m_f->form());
        c.levelItem({6, false})->trigger();
        m_f->link.acceptPeer();
        c.CodeBreaker1->trigger();
        m_f->link.receive("wwss");
        QCOMPARE(m_f->state().levelInPlay(), Level{});
        const Solver solver;
        for (const char *attempt : {"!wwgg", "!ssrr"}) {
            m_f->setCodeLine(QString::fromLatin1(attempt));
            m_f->clickToevoegen();
        }
        const std::vector<PlayedRow> rows = playedRows(m_f->form().game().savedGame());
        QCOMPARE(m_f->takeTip().mid(1), *suggestFor(rows, solver, Level{}).next);
        QVERIFY(!c.Spel1->isVisible());
    }

    // Against a code of the "code" file ("Tegenspeler, Computer"), the game is at the
    // chosen level when the code is one of its codes, else at the default level.
    void aCodeFromElsewhereKeepsToTheLevelItIsOf_data()
    {
        QTest::addColumn<QList<qint32>>("code");
        QTest::addColumn<Level>("level");
        QTest::newRow("of the level") << QList<qint32>{1, 2, 3, 4} << Level{6, false};
        QTest::newRow("a colour twice") << QList<qint32>{1, 1, 3, 4} << Level{};
        QTest::newRow("silver") << QList<qint32>{1, 2, 3, 8} << Level{};
    }
    void aCodeFromElsewhereKeepsToTheLevelItIsOf()
    {
        QFETCH(QList<qint32>, code);
        QFETCH(Level, level);
        const FormControls c = ui(m_f->form());
        c.levelItem({6, false})->trigger();
        m_f->writeCodeFile(code);
        c.Computer1->trigger();
        QCOMPARE(m_f->state().level, level);
        QCOMPARE(m_f->state().gameNumber, 0);
        QCOMPARE(c.Spel1->isVisible(), level != Level{});
    }

    // The assistant's new code is of the level; its hint keeps to the level for a game
    // against the computer whose code is of the level, else to the default level.
    void theAssistantFollowsTheLevel_data()
    {
        QTest::addColumn<bool>("computer");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<Level>("expected");
        QTest::newRow("against the computer") << true << QByteArray("grby") << Level{6, false};
        QTest::newRow("a code of another level") << true << QByteArray("grbs") << Level{};
        QTest::newRow("over the network") << false << QByteArray("grby") << Level{};
    }
    void theAssistantFollowsTheLevel()
    {
        QFETCH(bool, computer);
        QFETCH(QByteArray, code);
        QFETCH(Level, expected);
        const Level level{6, false};
        Preferences::setLevel(level);
        AssistantFixture assistant;
        auto *newCode = assistant.window.findChild<QPushButton *>(QStringLiteral("NieuweCode"));
        assistant.dialogs.answers.assign(30, Dialogs::Answer::Yes);
        for (int i = 0; i < 30; ++i) {
            newCode->click();
            const Code written = decodeCodeFile(assistant.files.readStart(QStringLiteral("code"), 16));
            QVERIFY2(level.holds(written), written.constData());
        }

        writeCodeFile(assistant.files, code);
        SavedGame game;
        game.pegs.fill('-');
        game.codes.fill(kEmptyCode);
        game.modes.computer = computer;
        game.modes.codeBreaker = true;
        // No peg for four of the six colours: no code of four colours apart is left at the
        // level, while eight colours leave some.
        game.codes[1] = "grby";
        writeSavedGame(assistant.files, game);
        QCOMPARE(hintLevel(game, assistant.files), expected);
        const Solver solver;
        const auto shown = [&](const Level &at) {
            const Suggestion suggestion = hintFor(game, solver, at).suggestion;
            return suggestion.next ? QStringLiteral("Volgende poging: !%1").arg(QString::fromLatin1(*suggestion.next))
                                   : suggestion.reason;
        };
        QCOMPARE(shown(level), QStringLiteral("Rij 1 kan niet: geen code geeft deze pinnen."));
        QVERIFY(shown(Level{}).startsWith(QLatin1String("Volgende poging: !")));
        auto *hint = assistant.window.findChild<QLabel *>(QStringLiteral("HintLabel"));
        QTRY_COMPARE_WITH_TIMEOUT(hint->text(), shown(expected), kTimeout);
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestLevels)
#include "tst_levels.moc"
