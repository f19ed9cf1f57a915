/*
 * Plays tries through the form and checks what scoring a row does: the pegs, the sounds and
 * messages in their order, the count of finished games, and whether the window stays open. A test
 * sets the role marks, puts "!" and four letters on the code line and clicks "Toevoegen"; the
 * fixture's dialogs, sound, link and results record what the form asks of them. Sounds, messages
 * and questions share one log, so their order can be compared. Some effects come only after the
 * click has returned, and those checks wait with the event loop running.
 */
#include "formfixture.h"
#include "timeout.h"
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
// These texts are compared whole with entries of the log, where "message: " or "question: " stands
// before the text of the box.
const QString kMakerLoses = "message: Spel is afgelopen!\nJe verliest!\nTegenspeler kraakt je code.\nProgramma gaat sluiten.";
const QString kBreakerWins = "message: Code klopt!\nJij wint!";
const QString kMakerWins = "message: Je wint!\nCode is niet geraden.";
const QString kCloseQuestion = "question: Console geschiedenis is veranderd.\nWil je de gegevens opslaan?";
} // namespace

class TestOutcomes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each row of a data table, so no
    // board, mark or log entry carries over from one case to the next.
    void init()
    {
        m_f = std::make_unique<FormFixture>();
        // The file holds numbers where the board uses letters: 1 is g, 3 is b and 8 is s. A later
        // test adds 2 for r and 4 for y.
        m_f->writeCodeFile({1, 3, 3, 8}); // gbbs
    }
    void cleanup() { m_f.reset(); }

    // The marks choose which code a try is scored against and which endings are possible. "hidden"
    // is the code received from a peer, "panel" whether Frame231 shows the right code, "open"
    // whether the window is still there, and "counted" the entry in the results, empty while the
    // game goes on.
    void scoringEndsTheGame_data()
    {
        QTest::addColumn<QString>("marks"); // maker, breaker, computer
        QTest::addColumn<QByteArray>("hidden");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("attempt");
        QTest::addColumn<QByteArray>("pegs");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("counted");

        const QStringList video{"play video sync"};
        const QStringList won{"play videog2 async", kBreakerWins};
        QTest::newRow("computer: right try wins")
            << "111" << QByteArray() << 5 << "!gbbs" << QByteArray("rrrr") << won << false << true << QString("ComputerWon 5");
        // Against gbbs the b in the third place is right and gives r; the b and g in the first two
        // places are swapped and give ww; o is not in the code. That makes rww-.
        QTest::newRow("computer: wrong twelfth try loses")
            << "111" << QByteArray() << 12 << "!bgbo" << QByteArray("rww-") << QStringList{"play gameover async"} << true << true << QString("ComputerLost 12");
        // The code has one s and one g, so the doubled letters of ssgg earn one white each, not
        // two.
        QTest::newRow("computer: wrong try goes on")
            << "111" << QByteArray() << 4 << "!ssgg" << QByteArray("ww--") << video << false << true << QString("");
        QTest::newRow("breaker: right try wins")
            << "010" << QByteArray("gbbs") << 5 << "!gbbs" << QByteArray("rrrr") << won << false << true << QString("BreakerWon 5");
        QTest::newRow("breaker: wrong twelfth try loses")
            << "010" << QByteArray("gbbs") << 12 << "!gbbb" << QByteArray("rrr-") << QStringList{"play gameover async"} << true << true << QString("BreakerLost 12");
        // The right try is looked at before the row number: on row 12 it still wins.
        QTest::newRow("breaker: right twelfth try wins")
            << "010" << QByteArray("gbbs") << 12 << "!gbbs" << QByteArray("rrrr") << won << false << true << QString("BreakerWon 12");
        // The code file holds gbbs too, yet this try earns no pegs: a breaker is scored against
        // the received code, and there is none so far.
        QTest::newRow("breaker: before any hidden code nothing scores")
            << "010" << QByteArray() << 3 << "!gbbs" << QByteArray("----") << video << false << true << QString("");
        // A "-" is compared like a letter, so two empty places on both sides count as two reds.
        QTest::newRow("breaker: a hidden code with - matches empty positions")
            << "010" << QByteArray("g--s") << 2 << "!g--s" << QByteArray("rrrr") << won << false << true << QString("BreakerWon 2");
        QTest::newRow("maker: cracked")
            << "100" << QByteArray() << 6 << "!gbbs" << QByteArray("rrrr")
            << QStringList{"play gameover async", kMakerLoses, kCloseQuestion} << false << false << QString("MakerLost 6");
        // The b's in the middle are right and s and g are swapped, hence rrww. For the maker a
        // wrong twelfth try is a win, and the ordinary video still follows the message.
        QTest::newRow("maker: wrong twelfth try wins, then video")
            << "100" << QByteArray() << 12 << "!sbbg" << QByteArray("rrww")
            << QStringList{"play videog2 async", kMakerWins, "play video sync"} << false << true << QString("MakerWon 12");
        QTest::newRow("maker: wrong try goes on")
            << "100" << QByteArray() << 11 << "!yyyy" << QByteArray("----") << video << false << true << QString("");
        QTest::newRow("neither role: right try wins")
            << "000" << QByteArray("gbbs") << 3 << "!gbbs" << QByteArray("rrrr") << won << false << true << QString("BreakerWon 3");
        // With no role marked a right try still counts as the breaker's win, as in the row above,
        // but the twelfth wrong one ends nothing.
        QTest::newRow("neither role: wrong twelfth try goes on")
            << "000" << QByteArray("gbbs") << 12 << "!gbbo" << QByteArray("rrr-") << video << false << true << QString("");
        // The maker's and the breaker's endings both fit a wrong twelfth try here; the breaker's
        // loss is the one that happens, and no maker's win is counted. The pegs come from the code
        // file, as hidden is empty.
        QTest::newRow("both roles: A before C")
            << "110" << QByteArray() << 12 << "!gbbo" << QByteArray("rrr-") << QStringList{"play gameover async"} << true << true << QString("BreakerLost 12");
        QTest::newRow("both roles: B when cracked")
            << "110" << QByteArray() << 9 << "!gbbs" << QByteArray("rrrr")
            << QStringList{"play gameover async", kMakerLoses, kCloseQuestion} << false << false << QString("MakerLost 9");
    }
    void scoringEndsTheGame()
    {
        QFETCH(QString, marks);
        QFETCH(QByteArray, hidden);
        QFETCH(int, row);
        QFETCH(QString, attempt);
        QFETCH(QByteArray, pegs);
        QFETCH(QStringList, events);
        QFETCH(bool, panel);
        QFETCH(bool, open);
        QFETCH(QString, counted);
        TForm19 &form = m_f->form();
        // Network results count only with a peer.
        m_f->link.acceptPeer();
        m_f->setMarks([&](ModeMarks &m) { m.codeMaker = marks[0] == '1'; });
        m_f->setMarks([&](ModeMarks &m) { m.codeBreaker = marks[1] == '1'; });
        m_f->setMarks([&](ModeMarks &m) { m.computer = marks[2] == '1'; });
        m_f->setState([&](GameState &s) { s.HiddenCode = hidden; });
        // The row is set in the counter box and in the state alike, so that the try lands on the
        // wanted row without the earlier ones being played.
        ui(form).Edit2->setText(QString::number(row));
        m_f->setState([&](GameState &s) { s.CurrentTry = row; });
        // Used in the rows where the maker loses: "No" to the offer to save lets the window close.
        // In the other rows no question is asked and the answer is left over.
        m_f->dialogs.answers.push_back(Dialogs::Answer::No);
        // Connecting the peer has logged a message of its own; emptying the log here leaves just
        // the events of the try.
        m_f->log.takeAll();

        m_f->setCodeLine(attempt);
        m_f->clickToevoegen();

        // The maker's loss closes the window once "Toevoegen" has returned.
        QTRY_COMPARE_WITH_TIMEOUT(m_f->log.events, events, kTimeout);
        QCOMPARE(m_f->rowPegColors(row), pegs);
        QCOMPARE(m_f->pegs(row), pegs);
        QCOMPARE(ui(form).Frame231->isVisible(), panel);
        QCOMPARE(form.isVisible(), open);
        // A game that ends is counted once, with the row that ended it.
        QCOMPARE(m_f->results.added, counted.isEmpty() ? QStringList() : QStringList{counted});
        if (panel) {
            // The panel shows the code that the try was scored against: the file's code when the
            // maker's mark is on, otherwise the received one.
            const QByteArray reference = marks[0] == '1' ? QByteArray("gbbs") : hidden;
            for (int position = 1; position <= 4; ++position)
                QCOMPARE(ui(form).Frame231->codeCell(position)->color(), getColor(reference[position - 1]));
        }
        // The counter moves on by one but stops at 12: after row 5 it shows 6, after row 12 still
        // 12.
        if (open) {
            // The game goes on: the next try can still be added.
            QCOMPARE(ui(form).Edit2->text(), QString::number(std::min(row + 1, 12)));
            QVERIFY(ui(form).Save1->isEnabled());
        }
    }

    // A game is counted once: scoring its last row again adds nothing; after "Alles
    // Wissen" the next game counts again. A problem with the results is told, and the
    // game goes on.
    void aGameIsCountedOnce()
    {
        TForm19 &form = m_f->form();
        ui(form).Computer1->trigger();
        m_f->setCodeLine("!gbbs");
        m_f->clickToevoegen();
        QCOMPARE(m_f->results.added, QStringList{"ComputerWon 1"});
        // The counter has moved to 2 by now. Putting it back makes "Compare" score row 1, the
        // winning one, a second time.
        ui(form).Edit2->setText(QStringLiteral("1"));
        ui(form).Compare1->trigger();
        QCOMPARE(m_f->results.added, QStringList{"ComputerWon 1"});

        ui(form).Clear1->trigger();
        m_f->results.problem = QStringLiteral("De statistieken konden niet worden bewaard: schijf vol");
        m_f->log.takeAll();
        // A wrong try first puts the win on row 2, so that its entry cannot be mistaken for the
        // one of the first game.
        m_f->setCodeLine("!gbbo");
        m_f->clickToevoegen();
        m_f->setCodeLine("!gbbs");
        m_f->clickToevoegen();
        // The entry is added although the store reports a problem. The parentheses around the list
        // keep its commas from splitting the macro's arguments.
        QCOMPARE(m_f->results.added, (QStringList{"ComputerWon 1", "ComputerWon 2"}));
        // The store's trouble is told once the command has ended.
        QTRY_COMPARE_WITH_TIMEOUT(m_f->log.events,
                                  (QStringList{"play video sync", "play videog2 async", kBreakerWins,
                                               "message: De statistieken konden niet worden bewaard: schijf vol"}),
                                  kTimeout);
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("3"));
    }

    // The paint counts are taken inside the sound's callback, so they tell what was on the screen
    // at the moment the clip started. A clip may hold the player up, and the pegs should be
    // visible by then.
    void theNewPegsArePaintedBeforeAnySound()
    {
        TForm19 &form = m_f->form();
        ui(form).Computer1->trigger();
        // Lets the window's first paints happen before the counters are made; otherwise those
        // would be counted as paints of the new try.
        QApplication::processEvents();
        PaintCounter pegCell(ui(form).scoreCell(1, 1));
        PaintCounter guessCell(m_f->guessCell(1, 4));
        // -1 means that no sound was played at all, which the checks below then refuse just like a
        // count of 0.
        int pegPaintsAtSound = -1, guessPaintsAtSound = -1;
        m_f->sound.onPlay = [&](Sound::Clip, Sound::Mode) {
            pegPaintsAtSound = pegCell.paints;
            guessPaintsAtSound = guessCell.paints;
        };
        m_f->setCodeLine("!gbbo");
        ui(form).Button1->click(); // no event loop runs before the sound
        QVERIFY(pegPaintsAtSound >= 1);
        QVERIFY(guessPaintsAtSound >= 1);
    }

    // The loss on row 12 opens the panel with the right code. Clearing the board starts over but
    // leaves the panel up; a click on its OK button takes it away.
    void onlyOkHidesThePanel()
    {
        TForm19 &form = m_f->form();
        ui(form).Computer1->trigger();
        ui(form).Edit2->setText("12");
        m_f->setState([&](GameState &s) { s.CurrentTry = 12; });
        m_f->setCodeLine("!rrrr");
        m_f->clickToevoegen();
        QVERIFY(ui(form).Frame231->isVisible());
        ui(form).Clear1->trigger();
        QVERIFY(ui(form).Frame231->isVisible());
        QTest::mouseClick(ui(form).Frame231->okButton(), Qt::LeftButton);
        QVERIFY(!ui(form).Frame231->isVisible());
    }

    void makerLosingClosesAfterTheOfferToSave()
    {
        TForm19 &form = m_f->form();
        m_f->setMarks([&](ModeMarks &m) { m.codeMaker = true; });
        m_f->dialogs.answers.push_back(Dialogs::Answer::Cancel);
        // The question comes once "Toevoegen" has finished its step: the counter is on
        // the next row by then.
        QString counterAtQuestion;
        m_f->dialogs.whileQuestionShown = [&](const QString &) { counterAtQuestion = ui(form).Edit2->text(); };
        m_f->setCodeLine("!gbbs");
        m_f->clickToevoegen();
        // The click has returned and nothing has been asked so far: the close is queued and needs
        // the event loop, which the next line runs.
        QCOMPARE(m_f->dialogs.questions.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_f->dialogs.questions.size(), 1, kTimeout);
        QCOMPARE(counterAtQuestion, QStringLiteral("2"));
        // Cancel keeps the window open, with the history marked changed.
        QVERIFY(form.isVisible());
        QVERIFY(ui(form).Save1->isEnabled());
        QCOMPARE(m_f->dialogs.questions.first().topLeft, QPoint(200, 200));
    }

    // A clip that the game waits for holds the game, not the window: the peer's next try
    // waits for its end, and a close request asks its question meanwhile. The question
    // holds the game as a box does, and the try follows once it has been answered.
    void aClipThatWaitsHoldsTheGameNotTheWindow()
    {
        TForm19 &form = m_f->form();
        m_f->link.acceptPeer();
        m_f->writeCodeFile({1, 3, 3, 8}); // gbbs
        ui(form).CodeMaker1->trigger();
        m_f->log.takeAll();
        // From here a clip stays "playing" until endClip is called, so the test decides when the
        // game may go on.
        m_f->sound.holdClips = true;

        m_f->link.receive("!rrrr");
        m_f->link.receive("!gggg");
        // Two lines have come but one video has started: the second try is still waiting, and row
        // 2 is empty.
        QCOMPARE(m_f->log.takeAll(), QStringList{"play video sync"});
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rrrr"));
        QCOMPARE(m_f->state().TryCodes[2], QByteArray("----"));
        // The window shows the first try's pegs while the clip plays.
        QCOMPARE(m_f->rowPegColors(1), QByteArray("----"));
        QCOMPARE(m_f->rowLetters(1), QByteArray("rrrr"));

        // endClip returns whether a clip was playing. The flag carries that out of the callback
        // and also proves that the question was shown at all.
        bool clipEndedDuringQuestion = false;
        m_f->dialogs.answers.push_back(Dialogs::Answer::Cancel);
        m_f->dialogs.whileQuestionShown = [&](const QString &) {
            clipEndedDuringQuestion = m_f->sound.endClip();
            QCOMPARE(m_f->state().TryCodes[2], QByteArray("----")); // the question holds it
        };
        form.requestClose();
        QVERIFY(clipEndedDuringQuestion);
        QTRY_COMPARE_WITH_TIMEOUT(m_f->state().TryCodes[2], QByteArray("gggg"), kTimeout);
        QCOMPARE(m_f->log.takeAll(), (QStringList{kCloseQuestion, "clip ended", "play video sync"}));
        QVERIFY(form.isVisible());
        // The second try started a clip of its own. The first call ends it and the second finds
        // none, so exactly one was playing.
        QVERIFY(m_f->sound.endClip());
        QVERIFY(!m_f->sound.endClip());
    }

    // A line of the peer that comes while the code maker's loss is told waits for the
    // close that follows: the question comes first, on the lost game's board, and the
    // line is applied once it has been answered "Annuleren".
    void aLineAfterTheMakersLossWaitsForTheClose()
    {
        TForm19 &form = m_f->form();
        m_f->link.acceptPeer();
        ui(form).CodeMaker1->trigger();
        m_f->log.takeAll();
        bool delivered = false;
        m_f->dialogs.whileMessageShown = [&](const QString &) {
            // The zero timer fires in the event loop that runs while the box is open, so the line
            // arrives as one from the network would, in the middle of the message.
            QTimer::singleShot(0, &form, [&] {
                m_f->link.receive("rgby");
                delivered = true;
            });
        };
        // Keeps the box open until the line has been delivered; closed earlier, the line would
        // come too late to test the order.
        m_f->dialogs.closeMessageWhen = [&] { return delivered; };
        QByteArray rowAtQuestion;
        m_f->dialogs.whileQuestionShown = [&](const QString &) { rowAtQuestion = m_f->state().TryCodes[1]; };
        m_f->dialogs.answers.push_back(Dialogs::Answer::Cancel);
        m_f->link.receive("!gbbs");
        QTRY_COMPARE_WITH_TIMEOUT(m_f->state().HiddenCode, QByteArray("rgby"), kTimeout);
        QCOMPARE(rowAtQuestion, QByteArray("gbbs"));
        const QStringList seen = m_f->log.takeAll();
        // indexOf gives -1 for a missing entry, which would pass as "earlier", so the question's
        // presence is checked as well as its place.
        QVERIFY2(seen.indexOf(kCloseQuestion) >= 0 && seen.indexOf(kCloseQuestion) < seen.indexOf("message: Verborgen code ontvangen"),
                 qPrintable(seen.join(u'|')));
    }

    // The try is stored and drawn first and scored after that. When the code file cannot be read,
    // scoring stops with a message, and the steps behind it are left out: no pegs, no sound, no
    // move to the next row.
    void aMissingCodeFileStopsScoringAndTheRestOfToevoegen()
    {
        TForm19 &form = m_f->form();
        ui(form).Computer1->trigger();
        QFile::remove(m_f->path("code"));
        m_f->log.takeAll();
        m_f->setCodeLine("!gbbs");
        m_f->clickToevoegen();

        QCOMPARE(m_f->log.events, QStringList{"message: File not found"});
        QCOMPARE(m_f->rowLetters(1), QByteArray("gbbs")); // stored and drawn before scoring
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("gbbs"));
        QCOMPARE(m_f->rowPegColors(1), QByteArray("----"));
        QCOMPARE(m_f->pegs(1), QByteArray("----"));
        // What comes after scoring did not run.
        QVERIFY(!ui(form).Save1->isEnabled());
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("1"));
    }

    void aRescoredRowKeepsItsOlderPegsAfterTheNewOnes()
    {
        TForm19 &form = m_f->form();
        ui(form).Computer1->trigger();
        // A click takes a peg one step on, from black to white to red and back to black: two
        // clicks make it red, a third black.
        for (int column = 1; column <= 4; ++column)
            for (int clicks = 0; clicks < 2; ++clicks)
                m_f->leftClick(ui(form).scoreCell(1, column)); // all red by hand
        ui(form).Edit1->setText("!gyyy");
        m_f->clickToevoegen(); // one red
        // Scoring gyyy earns a single red, yet the row stays rrrr: the other three are the ones
        // set by hand.
        QCOMPARE(m_f->pegs(1), QByteArray("rrrr"));
        for (int column = 1; column <= 4; ++column)
            m_f->leftClick(ui(form).scoreCell(1, column)); // all black again
        QCOMPARE(m_f->pegs(1), QByteArray("----"));
        // Leaves the row at black and three whites. The two whites earned below fill the black
        // first place, and the older ones make up the rest, which gives wwww.
        for (int column = 2; column <= 4; ++column)
            m_f->leftClick(ui(form).scoreCell(1, column));
        ui(form).Edit2->setText("1");
        m_f->setState([&](GameState &s) { s.CurrentTry = 1; });
        ui(form).Edit1->setText("!bgyy"); // two white
        m_f->clickToevoegen();
        QCOMPARE(m_f->pegs(1), QByteArray("wwww"));
        QCOMPARE(m_f->rowPegColors(1), QByteArray("wwww"));
    }

    // "Compare" takes its row from the counter box. With 13 the number reaches CurrentTry, but
    // there is no such row, so nothing is scored, played or told.
    void aCounterAboveTwelveChangesOnlyCurrentTry()
    {
        TForm19 &form = m_f->form();
        ui(form).Computer1->trigger();
        ui(form).Edit2->setText("13");
        m_f->log.takeAll();
        ui(form).Compare1->trigger();
        QCOMPARE(m_f->state().CurrentTry, 13);
        QVERIFY(m_f->log.events.isEmpty());
        for (int row = 1; row <= 12; ++row)
            QCOMPARE(m_f->pegs(row), QByteArray("----"));
    }

    void theCodeFileIsReadAtEveryScoring()
    {
        TForm19 &form = m_f->form();
        ui(form).Computer1->trigger();
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        // Against gbbs the b in the third place is right and the g is misplaced, hence rw--. Once
        // the file holds rgby the same try gives four reds, which a code remembered from the first
        // scoring could not.
        QCOMPARE(m_f->pegs(1), QByteArray("rw--"));
        m_f->writeCodeFile({2, 1, 3, 4}); // rgby
        m_f->clickToevoegen(); // the code line kept the try in play against the computer
        QCOMPARE(m_f->pegs(2), QByteArray("rrrr"));
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

// The form is made of widgets, so these tests need the QApplication that this macro creates.
QTEST_MAIN(TestOutcomes)
#include "tst_outcomes.moc"
