// A new round: on a clean board whichever way it starts, the game alone in one step,
// results only for what was really played, and the game-over panel from the keyboard.
#include "formfixture.h"
#include "rules/codefile.h"
#include "rules/scoring.h"
#include "window/cells.h"
#include "window/tframe23.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
const QString kMakerWins = "Je wint!\nCode is niet geraden.";
} // namespace

class TestRounds : public QObject
{
    Q_OBJECT

private slots:
    // No code file is written here: a test that needs one writes it itself, and the "in an empty
    // folder" row depends on there being none.
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup() { m_f.reset(); }

    // After a lost game the maker sends a new code: the breaker's next try is the new
    // round's first, on row 1, scored against the new code, and the old game's end is
    // not scored again.
    void aReceivedCodeStartsTheRoundOnACleanBoard()
    {
        TForm19 &form = m_f->form();
        m_f->link.acceptPeer();
        ui(form).CodeBreaker1->trigger();
        m_f->link.receive("gbbs");
        // gbbs has no y, so each try scores nothing and the twelve rows run out without a win.
        for (int row = 1; row <= 12; ++row)
            addTry("!yyyy");
        QVERIFY(ui(form).Frame231->isVisible());
        QCOMPARE(m_f->results.added, QStringList{"BreakerLost 12"});
        // Emptied so that the comparison after the new code sees none of the old game's tries.
        m_f->link.sent.clear();
        m_f->link.setPending("!keep");

        m_f->link.receive("rgby");

        QVERIFY(!ui(form).Frame231->isVisible());
        // The stored tries, the letters shown and the peg colors are checked apart, since clearing
        // one of them does not prove that the others were cleared.
        for (int row = 1; row <= 12; ++row) {
            QCOMPARE(m_f->state().TryCodes[row], QByteArray("----"));
            QCOMPARE(m_f->rowLetters(row), QByteArray("----"));
            QCOMPARE(m_f->rowPegColors(row), QByteArray("----"));
        }
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("1"));
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!----"));
        QCOMPARE(m_f->state().HiddenCode, QByteArray("rgby"));
        QVERIFY(ui(form).CodeBreaker1->isChecked());
        QVERIFY(!ui(form).CodeMaker1->isChecked());
        QVERIFY(m_f->link.serverConnected);
        QCOMPARE(m_f->link.sent, QList<QByteArray>{"!keep"}); // the pending line was kept

        // Against rgby the first three pegs are in place and o matches nothing, hence rrr-. The
        // old code gbbs would give one red for b and one white for g, so a stale code would show
        // here.
        addTry("!rgbo");
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rgbo"));
        QCOMPARE(m_f->rowPegColors(1), QByteArray("rrr-"));
        QCOMPARE(m_f->link.sent.last(), QByteArray("!rgbo"));
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("2"));
        addTry("!rgby");
        QCOMPARE(m_f->rowPegColors(2), QByteArray("rrrr"));
        // The number is the row of the last try: the new round is won on row 2, and the lost game
        // is still listed just once.
        QCOMPARE(m_f->results.added, (QStringList{"BreakerLost 12", "BreakerWon 2"}));
    }

    // The maker's next code that arrives while "Code klopt!" is still up waits for the
    // box: the winning try's step ends on its own board, and the new round starts after
    // it, its first try on row 1.
    void aCodeThatArrivesWhileTheWinIsToldWaitsForTheBox()
    {
        TForm19 &form = m_f->form();
        m_f->link.acceptPeer();
        ui(form).CodeBreaker1->trigger();
        m_f->link.receive("gbbs");
        m_f->dialogs.messages.clear();
        bool delivered = false;
        m_f->dialogs.whileMessageShown = [&](const QString &text) {
            if (text == QStringLiteral("Code klopt!\nJij wint!"))
                QTimer::singleShot(0, &form, [&] {
                    m_f->link.receive("rgby");
                    delivered = true;
                });
        };
        m_f->dialogs.closeMessageWhen = [&] { return delivered; };

        addTry("!gbbs");

        QCOMPARE(m_f->dialogs.messages, (QStringList{"Code klopt!\nJij wint!", "Verborgen code ontvangen"}));
        QCOMPARE(m_f->state().HiddenCode, QByteArray("rgby"));
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("----"));
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("1"));
        QVERIFY(!ui(form).Save1->isEnabled());
        addTry("!rgby");
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rgby"));
        QCOMPARE(m_f->link.sent.last(), QByteArray("!rgby"));
        QCOMPARE(m_f->results.added, (QStringList{"BreakerWon 1", "BreakerWon 1"}));
    }

    void aSentCodeStartsTheRoundOnACleanBoard()
    {
        TForm19 &form = m_f->form();
        m_f->writeCodeFile({1, 3, 3, 8}); // gbbs
        m_f->link.acceptPeer();
        ui(form).CodeMaker1->trigger();
        // Here the tries come from the peer over the link, and the maker's form scores them
        // against the code it sent.
        for (int row = 1; row <= 12; ++row)
            m_f->link.receive("!yyyy");
        QCOMPARE(m_f->dialogs.messages.count(kMakerWins), 1);
        QCOMPARE(m_f->results.added, QStringList{"MakerWon 12"});

        m_f->writeCodeFile({2, 1, 3, 4}); // rgby
        ui(form).CodeMaker1->trigger();

        QCOMPARE(m_f->link.sent.last(), QByteArray("rgby"));
        for (int row = 1; row <= 12; ++row)
            QCOMPARE(m_f->state().TryCodes[row], QByteArray("----"));
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("1"));
        // Nothing has been tried yet in the new round, so there is nothing to save.
        QVERIFY(!ui(form).Save1->isEnabled());
        QVERIFY(ui(form).CodeMaker1->isChecked());
        QVERIFY(m_f->link.serverConnected);

        // This try must land on row 1. Were the twelve old rows still counted, it would find no
        // free row or end the old game a second time.
        m_f->link.receive("!rgbo");
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rgbo"));
        QCOMPARE(m_f->rowPegColors(1), QByteArray("rrr-"));
        QCOMPARE(m_f->dialogs.messages.count(kMakerWins), 1); // not the old game's end again
        QCOMPARE(m_f->results.added, QStringList{"MakerWon 12"});
    }

    // Without tries on the board a new round leaves it as it is, a row half composed included.
    void aNewRoundOnAnEmptyBoardKeepsItAsItIs()
    {
        TForm19 &form = m_f->form();
        m_f->link.acceptPeer();
        ui(form).CodeBreaker1->trigger();
        m_f->leftClick(m_f->guessCell(1, 1));
        const QByteArray composed = m_f->rowLetters(1);
        // Guards the comparison below: if the click had set no letter, an emptied row would look
        // the same as a kept one.
        QVERIFY(composed != "----");
        m_f->link.receive("gbbs");
        QCOMPARE(m_f->rowLetters(1), composed);
        // The code line mirrors the row being composed: a ! followed by its letters, with g from
        // the first click.
        QCOMPARE(ui(form).Edit1->text().left(2), QStringLiteral("!g"));
    }

    void aNewGameAgainstTheComputerInOneStep_data()
    {
        QTest::addColumn<bool>("afterAGame");
        QTest::newRow("in an empty folder") << false;
        QTest::newRow("after a lost game") << true;
    }
    void aNewGameAgainstTheComputerInOneStep()
    {
        QFETCH(bool, afterAGame);
        TForm19 &form = m_f->form();
        if (afterAGame) {
            m_f->writeCodeFile({1, 3, 3, 8});
            ui(form).Computer1->trigger();
            for (int row = 1; row <= 12; ++row)
                addTry("!yyyy");
            QVERIFY(ui(form).Frame231->isVisible());
            ui(form).Computer1->trigger(); // the marks as a player may leave them
        }
        // Drops the lost game's result, so that the check at the end sees the new round alone.
        m_f->results.added.clear();

        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);

        QVERIFY(m_f->dialogs.messages.isEmpty());
        const QByteArray bytes = m_f->readFile("code");
        QCOMPARE(bytes.size(), 16);
        // The test cannot know the new code beforehand, so it reads it back from the file and
        // works out the expected score from it.
        const Code code = decodeCodeFile(bytes);
        QVERIFY(ui(form).Computer1->isChecked());
        QVERIFY(ui(form).CodeMaker1->isChecked());
        QVERIFY(ui(form).CodeBreaker1->isChecked());
        QVERIFY(!ui(form).Frame231->isVisible());
        for (int row = 1; row <= 12; ++row)
            QCOMPARE(m_f->rowPegColors(row), QByteArray("----"));
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui(form).Edit1));

        // The player types the first try at once.
        QTest::keyClick(ui(form).Edit1, Qt::Key_A, Qt::ControlModifier);
        // The select-all just before makes the typed text replace the !---- already in the line
        // instead of being added to it.
        QTest::keyClicks(ui(form).Edit1, "!grby");
        QTest::keyClick(ui(form).Edit1, Qt::Key_Return);
        const Score score = scoreTry(code, "grby");
        // Reds come first, then whites, then dashes up to four: 2 reds and 1 white give rrw-.
        QCOMPARE(m_f->rowPegColors(1), QByteArray(score.reds, 'r') + QByteArray(score.whites, 'w')
                                           + QByteArray(4 - score.reds - score.whites, '-'));
        // The new code may happen to be grby itself; then this first try wins at once and a result
        // is due.
        QCOMPARE(m_f->results.added, score.reds == 4 ? QStringList{"ComputerWon 1"} : QStringList{});
        QVERIFY(m_f->link.sent.isEmpty());
    }

    // A link in the code file's place is never written through: the game says why and
    // changes nothing.
    void aNewGameIsRefusedThroughALink()
    {
        TForm19 &form = m_f->form();
        QTemporaryDir elsewhere;
        const QString target = QDir(elsewhere.path()).filePath("target");
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not yours");
        file.close();
        QVERIFY(QFile::link(target, m_f->path("code")));
        // A try on the board shows whether the refused command leaves the running round alone; a
        // new round would have cleared it.
        addTry("!rgby");

        ui(form).NewComputerGame1->trigger();

        QCOMPARE(m_f->dialogs.messages.size(), 1);
        // The start is compared by itself because the reason for the failure follows the colon.
        QVERIFY2(m_f->dialogs.messages.first().startsWith("Het bestand \"code\" kon niet worden geschreven: "),
                 qPrintable(m_f->dialogs.messages.first()));
        // The target is opened afresh, since a write through the link would have changed its
        // contents.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not yours"));
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rgby"));
        QVERIFY(!ui(form).Computer1->isChecked());
        QVERIFY(!ui(form).CodeMaker1->isChecked());
    }

    // A code maker's tries on its own board with nobody connected are no network game.
    void aMakersGameWithoutAPeerCountsNowhere()
    {
        TForm19 &form = m_f->form();
        m_f->writeCodeFile({1, 3, 3, 8}); // gbbs
        ui(form).CodeMaker1->trigger();
        for (int row = 1; row <= 12; ++row)
            addTry("!yyyy");
        QCOMPARE(m_f->dialogs.messages.count(kMakerWins), 1);
        // The maker still gets the winning message; just the recorded result depends on a peer.
        QCOMPARE(m_f->results.added, QStringList{});

        // A peer that connects makes the next round a network game.
        m_f->link.acceptPeer();
        ui(form).CodeMaker1->trigger();
        for (int row = 1; row <= 12; ++row)
            m_f->link.receive("!yyyy");
        QCOMPARE(m_f->results.added, QStringList{"MakerWon 12"});
    }

    void aPeerThatLeftBeforeTheRoundMakesNoNetworkGame()
    {
        TForm19 &form = m_f->form();
        m_f->writeCodeFile({1, 3, 3, 8});
        m_f->link.acceptPeer();
        // The peer leaves before CodeMaker1 starts the round, so having had a connection earlier
        // does not count.
        m_f->link.deliver({PeerEvent::Kind::ServerDisconnected, {}});
        ui(form).CodeMaker1->trigger();
        for (int row = 1; row <= 12; ++row)
            addTry("!yyyy");
        QCOMPARE(m_f->results.added, QStringList{});
    }

    void theGameOverPanelClosesFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so each needs
        // a row of its own.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void theGameOverPanelClosesFromTheKeyboard()
    {
        QFETCH(int, key);
        TForm19 &form = m_f->form();
        m_f->writeCodeFile({1, 3, 3, 8});
        ui(form).Computer1->trigger();
        for (int row = 1; row <= 12; ++row)
            addTry("!yyyy");
        QVERIFY(ui(form).Frame231->isVisible());
        // Taken while the panel is still visible and compared after it has closed.
        const QRect place = ui(form).Frame231->geometry();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui(form).Frame231->okButton()));

        // The key goes to whichever widget has the focus, as a real key press would; the check
        // above makes sure that this is the panel's OK button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

        QVERIFY(!ui(form).Frame231->isVisible());
        QCOMPARE(place, QRect(74, 341, 218, 163));
        // With the focus back in the code line the player can type on without using the mouse.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui(form).Edit1));
    }

private:
    // A try typed in the code line and added with Enter.
    void addTry(const QString &line)
    {
        // The line carries its leading !, as in !rgby, and replaces what the code line held.
        // Return then has to go to Edit1 itself, whichever widget has the focus.
        m_f->setCodeLine(line);
        QTest::keyClick(ui(m_f->form()).Edit1, Qt::Key_Return);
    }

    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestRounds)
#include "tst_rounds.moc"
