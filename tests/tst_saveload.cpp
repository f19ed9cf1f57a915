/*
 * Plays, saves and loads games through the window of a form fixture, and compares the saved bytes,
 * the board, the messages and the logged events with what each case expects. A game lives in two
 * files, "rewimode.txt" with the pegs and mode marks and "console.txt" with one code per line,
 * which the tests produce either with the save action or by hand. A load replays the saved rows,
 * so many checks are about what that replay must leave alone: the peer, the counted results, and
 * the game in hand when a file is refused.
 */
#include "examplegame.h"
#include "formfixture.h"
#include "timeout.h"
#include "window/cells.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {


// Puts the pegs on the first line, four per row and 48 for a full board, and the [mode] section
// after them. The mode lines go in as given and must bring their own line ends, so a test can pass
// a single line or an odd value.
QByteArray rewimode(const QByteArray &pegs, const QByteArray &modeLines)
{
    return pegs + "\r\n[mode]\r\n" + modeLines;
}

// Ends each code with CR LF, the last one too. The rows are neither counted nor padded: five rows
// give a file of five lines, which the full board case of loadedGames relies on.
QByteArray console(const QList<QByteArray> &rows)
{
    QByteArray out;
    for (const QByteArray &row : rows)
        out += row + "\r\n";
    return out;
}

// With Automatic off a load scores nothing, so the pegs on the board afterwards are the ones the
// file held.
const QByteArray kOffModes = "Automatic=false\r\nComputer Opponent=false\r\nCodeMaker=false\r\nCodeBreaker=false\r\n";

} // namespace

// Qt Test runs each private slot as a test with init() before and cleanup() after it, and repeats
// this for each row when the slot has a _data partner.
class TestSaveLoad : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup() { m_f.reset(); }

    void theExampleGameIsSavedByteForByte()
    {
        playExample();
        TForm19 &form = m_f->form();
        QVERIFY(ui(form).Save1->isEnabled());
        ui(form).Save1->trigger();
        // The files are compared whole, so line ends, filler characters and the order of the mode
        // lines all belong to the format that must not change.
        QCOMPARE(m_f->readFile("rewimode.txt"), kExampleRewimode);
        QCOMPARE(m_f->readFile("console.txt"), kExampleConsole);
        QVERIFY(!ui(form).Save1->isEnabled());
        QCOMPARE(QDir(m_f->dir()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary left
    }

    void loadingRightAfterASaveRebuildsTheGame()
    {
        playExample();
        TForm19 &form = m_f->form();
        // Cell (7, 2) is peg (7 - 1) * 4 + (2 - 1) = 25, counted from 0. Row 7 has no try, so this
        // peg can come back from the file only, not from scoring a replayed row.
        m_f->leftClick(ui(form).scoreCell(7, 2)); // a peg by hand, saved as it stands
        ui(form).Save1->trigger();
        QList<QByteArray> letters, pegColours;
        for (int row = 1; row <= 12; ++row) {
            letters << m_f->rowLetters(row);
            pegColours << m_f->rowPegColors(row);
        }
        ui(form).Clear1->trigger();
        // Both marks go off after the save, so finding them checked after the load shows that the
        // file brought them back.
        m_f->setMarks([&](ModeMarks &m) { m.codeBreaker = false; });
        m_f->setMarks([&](ModeMarks &m) { m.automatic = false; });
        m_f->log.takeAll();
        const QByteArray pendingBefore = m_f->link.pendingText();
        const bool pendingWasSet = m_f->link.hasPending();

        QVERIFY(m_f->load());

        for (int row = 1; row <= 12; ++row) {
            QCOMPARE(m_f->rowLetters(row), letters[row - 1]);
            QCOMPARE(m_f->rowPegColors(row), pegColours[row - 1]);
        }
        // Twelve pegs from the three scored tries, 13 empty ones up to index 24, the w set by hand
        // at 25, and 22 more empty ones to reach 48.
        QCOMPARE(QByteArray(m_f->state().ScorePegs.data(), 48), QByteArray("rw--rrr-rrww") + QByteArray(13, '-') + "w" + QByteArray(22, '-'));
        QCOMPARE(m_f->state().TryCodes[3], QByteArray("bgyr"));
        QVERIFY(ui(form).Auto1->isChecked() && ui(form).CodeBreaker1->isChecked());
        QVERIFY(!ui(form).CodeMaker1->isChecked() && !ui(form).Computer1->isChecked());
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("4"));
        QCOMPARE(m_f->state().CurrentTry, 4);
        QCOMPARE(m_f->highlightedRows(), QList<int>{4});
        QVERIFY(!ui(form).Save1->isEnabled());
        // Only the last played row was scored again, after the replay.
        QCOMPARE(m_f->log.events, QStringList{"play video sync"});
        QCOMPARE(m_f->dialogs.messages, QStringList{});
        // The replayed rows were played before: none of them is made pending, and the
        // line pending before stays as it was.
        QCOMPARE(m_f->link.hasPending(), pendingWasSet);
        QCOMPARE(m_f->link.pendingText(), pendingBefore);
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!----"));
    }

    // While another copy's save is under way (its journal is there, fresh), "La&den"
    // waits for it greyed, and the window goes on answering meanwhile; the load follows
    // once the save has settled.
    void theWindowAnswersWhileALoadWaitsForASave()
    {
        playExample();
        TForm19 &form = m_f->form();
        ui(form).Save1->trigger();
        const QByteArray letters = m_f->rowLetters(3);
        ui(form).Clear1->trigger();
        // The text is no real journal: that the file is there and new is enough to hold the load
        // up.
        m_f->writeFile(QStringLiteral("opslaan.journal"), "a save under way");

        ui(form).Load1->trigger();
        QVERIFY(!ui(form).Load1->isEnabled());
        QTest::keyClicks(ui(form).Edit1, QStringLiteral("x"));
        QCOMPARE(ui(form).Edit1->text(), QStringLiteral("!----x"));
        QVERIFY(!ui(form).Load1->isEnabled()); // the keys were taken while the load waited

        QVERIFY(QFile::remove(m_f->path(QStringLiteral("opslaan.journal"))));
        const QAction *load = ui(form).Load1;
        // Load1 is enabled again once the waiting load is over, so the row can be checked right
        // after this.
        QTRY_VERIFY_WITH_TIMEOUT(load->isEnabled(), kTimeout);
        QCOMPARE(m_f->rowLetters(3), letters);
        QCOMPARE(m_f->dialogs.messages, QStringList{});
    }

    // A load that settles while a message is on screen waits for it: the step that
    // showed the message ends first, on the board it began on, and the load follows on
    // a board that nothing changes after it.
    void aLoadThatSettlesWhileAMessageIsUpWaitsForIt()
    {
        TForm19 &form = m_f->form();
        m_f->writeFile("rewimode.txt", rewimode(QByteArray(48, '-'), kOffModes));
        m_f->writeFile("console.txt", console(QList<QByteArray>{"rgby", "oooo", "ggbb"} + QList<QByteArray>(9, "----")));
        m_f->writeFile(QStringLiteral("opslaan.journal"), "a save under way");
        ui(form).Load1->trigger();
        QVERIFY(!ui(form).Load1->isEnabled());
        // The role and the winning code are set up while the load is already waiting for the
        // journal, so the try below is played with a load pending.
        m_f->writeCodeFile({1, 3, 3, 8}); // gbbs
        ui(form).Computer1->trigger();

        // The win is told in a box that runs its own event loop; the save settles while
        // it is up, and the box closes once the load's timer has come.
        const auto *loadTimer = form.findChild<QTimer *>(QStringLiteral("loadLater"));
        QVERIFY(loadTimer);
        m_f->dialogs.whileMessageShown = [&](const QString &) {
            QVERIFY(QFile::remove(m_f->path(QStringLiteral("opslaan.journal"))));
        };
        // The timer has to fire inside the box's event loop, with the winning try still unfinished
        // underneath. A load that ran at that moment would have its board changed by the rest of
        // the try.
        m_f->dialogs.closeMessageWhen = [&] { return !loadTimer->isActive(); };
        m_f->setCodeLine("!gbbs");
        m_f->clickToevoegen();
        QCOMPARE(m_f->dialogs.messages, QStringList{"Code klopt!\nJij wint!"});
        const QAction *load = ui(form).Load1;
        QTRY_VERIFY_WITH_TIMEOUT(load->isEnabled(), kTimeout);

        // The loaded game, as it was saved: three rows, the next try on row 4.
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("rgby"));
        QCOMPARE(m_f->state().TryCodes[3], QByteArray("ggbb"));
        QCOMPARE(ui(form).Edit2->text(), QStringLiteral("4"));
        QCOMPARE(m_f->state().CurrentTry, 4);
        // Adding a try enables Save1, so finding it disabled shows that nothing of the winning try
        // ran after the load.
        QVERIFY(!ui(form).Save1->isEnabled());
        QVERIFY(!m_f->log.events.contains(QStringLiteral("a message that nothing closed")));
    }

    // A load while connected: the peer gets none of the saved rows, and a line that was
    // waiting for the connection stays as it was.
    void aLoadSendsNothingToThePeer_data()
    {
        QTest::addColumn<bool>("codeMaker");
        QTest::addColumn<bool>("connected");
        QTest::newRow("code breaker, connected") << false << true;
        QTest::newRow("code maker, connected") << true << true;
        QTest::newRow("code breaker, a line pending") << false << false;
    }
    void aLoadSendsNothingToThePeer()
    {
        QFETCH(bool, codeMaker);
        QFETCH(bool, connected);
        TForm19 &form = m_f->form();
        // A code maker's load scores against "code" and stops with a message when the file is not
        // there. The code breaker's rows of the table do not need it.
        m_f->writeCodeFile({1, 3, 3, 8});
        playExample();
        // The saved role is the one the replay runs with.
        m_f->setMarks([&](ModeMarks &m) {
            // playExample() plays as code breaker. The role changes after the tries and before the
            // save, so the same three rows are stored under either role.
            m.codeMaker = codeMaker;
            m.codeBreaker = !codeMaker;
        });
        ui(form).Save1->trigger();
        // Drops any line the example left pending, so the checks at the end speak for the load
        // alone.
        m_f->link.resetPending();
        if (connected) {
            m_f->link.acceptPeer();
            m_f->dialogs.messages.clear();
        } else {
            m_f->link.setPending("!oooo");
        }
        // Copied after the connection is made, so that anything sent while connecting is not held
        // against the load.
        const QList<QByteArray> sentBefore = m_f->link.sent;

        QVERIFY(m_f->load());

        QCOMPARE(m_f->dialogs.messages, QStringList{});
        QCOMPARE(m_f->rowLetters(3), QByteArray("bgyr"));
        QCOMPARE(m_f->link.sent, sentBefore);
        if (connected)
            QVERIFY(!m_f->link.hasPending());
        else
            QCOMPARE(m_f->link.takePending(), std::optional<QByteArray>("!oooo"));
    }

    // Files written by hand, several of them irregular, with the board each must give. None of
    // them may be refused: loadedGames() expects no message for any row.
    void loadedGames_data()
    {
        QTest::addColumn<QByteArray>("rewimodeFile");
        QTest::addColumn<QByteArray>("consoleFile");
        QTest::addColumn<QList<QByteArray>>("codes");   // rows 1 to 12 after the load
        QTest::addColumn<QByteArray>("pegs");           // all 48
        QTest::addColumn<QString>("counter");
        QTest::addColumn<int>("currentTry");
        QTest::addColumn<QList<int>>("highlighted");
        QTest::addColumn<bool>("autoChecked");

        const QByteArray noPegs(48, '-');
        QList<QByteArray> rows(12, "----");
        // The next try follows the last played row and does not fill the first gap. Rows 1 and 3
        // are played here, so the counter shows 4 and row 2 stays "----".
        QList<QByteArray> gap = rows;
        gap[0] = "rgby";
        gap[2] = "ggbb";
        QTest::newRow("a ---- row between played rows")
            << rewimode(noPegs, kOffModes) << console(gap) << gap << noPegs << "4" << 4 << QList<int>{4} << false;

        // Peg letters are matched by case: in "R w-r" the R and the space turn empty while w, -
        // and r stay, which gives "--w-r". An unknown character keeps its place, so the pegs after
        // it do not shift.
        QList<QByteArray> one = rows;
        one[0] = "rgby";
        QTest::newRow("unknown peg characters stay empty")
            << rewimode("R w-r" + QByteArray(43, '-'), kOffModes) << console(one) << one
            << "--w-r" + QByteArray(43, '-') << "2" << 2 << QList<int>{2} << false;

        QList<QByteArray> cut = rows;
        cut[0] = "rgby";
        cut[1] = "oooo";
        QTest::newRow("a console line longer than four characters")
            << rewimode(noPegs, kOffModes) << console(QList<QByteArray>{"rgbyop", "oooo"} + QList<QByteArray>(10, "----")) << cut
            << noPegs << "3" << 3 << QList<int>{3} << false;

        // Rows that the file lacks load as empty codes, which are not the same as "----", and the
        // board is then taken as full: CurrentTry is 13, one past the last row, the counter stops
        // at 12 and no row is highlighted.
        QList<QByteArray> five = {"rgby", "----", "----", "----", "----"};
        QTest::newRow("five console lines: a full board")
            << rewimode(noPegs, kOffModes) << console(five) << five + QList<QByteArray>(7, "") << noPegs
            << "12" << 13 << QList<int>{} << false;

        // The other three mode lines are left out here. loadedGames() sets the code maker's mark
        // before the load and expects it gone afterwards, so a missing line means off.
        QTest::newRow("Automatic=TRUE is not true")
            << rewimode(noPegs, "Automatic=TRUE\r\n") << console(one) << one << noPegs << "2" << 2 << QList<int>{2}
            << false;

        // A peg beside a row without a try is kept, and does not make the row count as played.
        QTest::newRow("no tries: row 1")
            << rewimode("w" + QByteArray(47, '-'), kOffModes) << console(rows) << rows << "w" + QByteArray(47, '-')
            << "1" << 1 << QList<int>{1} << false;

        // Four pegs are filled up with 44 empty ones, and a single console line leaves eleven
        // empty codes, so this board is full as well.
        QTest::newRow("LF line ends and missing mode lines")
            << QByteArray("rrrr\n[mode]\nAutomatic=true\n") << QByteArray("rgby\n") << QList<QByteArray>{"rgby"} + QList<QByteArray>(11, "")
            << "rrrr" + QByteArray(44, '-') << "12" << 13 << QList<int>{} << true;
    }
    void loadedGames()
    {
        QFETCH(QByteArray, rewimodeFile);
        QFETCH(QByteArray, consoleFile);
        QFETCH(QList<QByteArray>, codes);
        QFETCH(QByteArray, pegs);
        QFETCH(QString, counter);
        QFETCH(int, currentTry);
        QFETCH(QList<int>, highlighted);
        QFETCH(bool, autoChecked);
        TForm19 &form = m_f->form();
        m_f->setMarks([&](ModeMarks &m) { m.codeMaker = true; }); // replaced by the file's marks
        m_f->writeFile("rewimode.txt", rewimodeFile);
        m_f->writeFile("console.txt", consoleFile);
        m_f->log.takeAll();

        QVERIFY(m_f->load());

        QCOMPARE(m_f->dialogs.messages, QStringList{});
        for (int row = 1; row <= 12; ++row) {
            // TryCodes counts rows from 1, the expected list from 0. A stored code can be shorter
            // than the four cells of its row: "" stays "" in the state but is painted as "----".
            QCOMPARE(m_f->state().TryCodes[row], codes[row - 1]);
            QByteArray painted = codes[row - 1].left(4);
            while (painted.size() < 4)
                painted += '-'; // a short code leaves the rest of the row black
            QCOMPARE(m_f->rowLetters(row), painted);
        }
        // The pegs are one run of 48, in which a row starts at (row - 1) * 4, so row 3 has pegs 8
        // to 11. The state and the painted cells are checked separately, as one could be right
        // without the other.
        QCOMPARE(QByteArray(m_f->state().ScorePegs.data(), 48), pegs);
        for (int row = 1; row <= 12; ++row)
            QCOMPARE(m_f->rowPegColors(row), pegs.mid((row - 1) * 4, 4));
        // Scored at most once, after the replay.
        QCOMPARE(m_f->log.events, autoChecked ? QStringList{"play video sync"} : QStringList{});
        QCOMPARE(ui(form).Edit2->text(), counter);
        QCOMPARE(m_f->state().CurrentTry, currentTry);
        QCOMPARE(m_f->highlightedRows(), highlighted);
        QCOMPARE(ui(form).Auto1->isChecked(), autoChecked);
        QVERIFY(!ui(form).CodeMaker1->isChecked());
        QVERIFY(!ui(form).Save1->isEnabled());
    }

    // "Laden" plays the saved rows again, but the game they end was counted when it was
    // played: a load counts nothing, and a finished game takes no tip.
    void aLoadedGameIsNeverCounted()
    {
        TForm19 &form = m_f->form();
        m_f->writeCodeFile({1, 3, 3, 8}); // gbbs
        ui(form).Computer1->trigger();
        // gbbo misses the code in the last cell only, so the game goes on. gbbs then ends it on
        // the second try.
        m_f->setCodeLine("!gbbo");
        m_f->clickToevoegen();
        m_f->setCodeLine("!gbbs");
        m_f->clickToevoegen();
        QCOMPARE(m_f->results.added, QStringList{"ComputerWon 2"});
        ui(form).Save1->trigger();

        m_f->log.takeAll();
        // The replay may show the end of the game again, video and message included; what must not
        // grow is the list of results.
        QVERIFY(m_f->load());
        QCOMPARE(m_f->log.events, (QStringList{"play videog2 async", "message: Code klopt!\nJij wint!"}));
        QCOMPARE(m_f->results.added, QStringList{"ComputerWon 2"});
        QVERIFY(!ui(form).Tip1->isEnabled());

        // A game saved before its end counts when a new try ends it.
        ui(form).Clear1->trigger();
        m_f->setCodeLine("!gbbo");
        m_f->clickToevoegen();
        ui(form).Save1->trigger();
        QVERIFY(m_f->load());
        QCOMPARE(m_f->results.added, QStringList{"ComputerWon 2"});
        // The load restored the first try, and this second one wins. The entry it adds reads the
        // same as that of the game played without a load in between.
        m_f->setCodeLine("!gbbs");
        m_f->clickToevoegen();
        QCOMPARE(m_f->results.added, (QStringList{"ComputerWon 2", "ComputerWon 2"}));
    }

    void aFailedLoadLeavesTheGameInHand_data()
    {
        // The first two columns are keywords for what is put in each file's place. Whichever file
        // is refused, and also when both are missing, exactly one message is expected.
        QTest::addColumn<QString>("rewimodeFile");
        QTest::addColumn<QString>("consoleFile");
        QTest::addColumn<QString>("message");
        const QString tooLarge = "Het bestand \"%1\" is te groot: meer dan 65536 bytes.";
        const QString notRegular = "Het bestand \"%1\" is geen gewoon bestand.";
        QTest::newRow("console.txt missing") << "good" << "missing" << "File not found";
        QTest::newRow("rewimode.txt missing") << "missing" << "good" << "File not found";
        QTest::newRow("both missing") << "missing" << "missing" << "File not found";
        QTest::newRow("a directory for console.txt") << "good" << "directory" << "File access denied";
        QTest::newRow("a directory for rewimode.txt") << "directory" << "good" << "File access denied";
        QTest::newRow("rewimode.txt over the limit") << "large" << "good" << tooLarge.arg("rewimode.txt");
        QTest::newRow("console.txt over the limit") << "good" << "large" << tooLarge.arg("console.txt");
        // This case and the next must be refused by kind, before any reading: /dev/zero never
        // ends, and a plain open of a pipe without a writer blocks, so a load that tried would
        // hang.
        QTest::newRow("console.txt a link to /dev/zero") << "good" << "zero" << notRegular.arg("console.txt");
        QTest::newRow("rewimode.txt a pipe") << "fifo" << "good" << notRegular.arg("rewimode.txt");
    }
    void aFailedLoadLeavesTheGameInHand()
    {
        QFETCH(QString, rewimodeFile);
        QFETCH(QString, consoleFile);
        QFETCH(QString, message);
        TForm19 &form = m_f->form();
        // A game in hand: a scored try, "Opslaan" enabled, a composed cell on row 2.
        m_f->setState([](GameState &s) { s.HiddenCode = "rgyb"; });
        m_f->setMarks([](ModeMarks &m) { m.codeBreaker = true; });
        // Against rgyb, the first r is in its place and one g belongs elsewhere, which gives
        // "rw--".
        m_f->setCodeLine("!rrgg");
        m_f->clickToevoegen();
        m_f->leftClick(m_f->guessCell(2, 3));
        // Taken after the click on row 2, so a row that is only half composed counts as part of
        // the game in hand.
        const GameState before = m_f->state();
        const QString codeLine = ui(form).Edit1->text();
        const QString counter = ui(form).Edit2->text();
        QVERIFY(ui(form).Save1->isEnabled());
        QCOMPARE(m_f->rowPegColors(1), QByteArray("rw--"));

        // Turns a keyword into something on disk. "missing" matches no branch, so nothing is made.
        // "large" adds 65536 bytes to good content, which puts the file over the limit by the
        // length of that content.
        auto place = [&](const QString &name, const QString &how, const QByteArray &good) {
            const QString path = m_f->path(name);
            if (how == "good")
                m_f->writeFile(name, good);
            else if (how == "directory")
                QVERIFY(QDir().mkdir(path));
            else if (how == "large")
                m_f->writeFile(name, good + QByteArray(65536, '-'));
            else if (how == "zero")
                QVERIFY(QFile::link("/dev/zero", path));
            else if (how == "fifo")
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        };
        // This file would switch on all four marks, while the game in hand has only two of them
        // on. A load that applied it before refusing the other file would show in CodeMaker1 and
        // Computer1.
        place("rewimode.txt", rewimodeFile,
              rewimode("rw" + QByteArray(46, '-'),
                       "Automatic=true\r\nComputer Opponent=true\r\nCodeMaker=true\r\nCodeBreaker=true\r\n"));
        place("console.txt", consoleFile, "oooo\r\n");

        // load() returns true for a refused load as well, so the message is what tells the
        // outcome.
        QVERIFY(m_f->load());

        QCOMPARE(m_f->dialogs.messages, QStringList{message});
        QVERIFY(m_f->state() == before);
        QCOMPARE(ui(form).Edit1->text(), codeLine);
        QCOMPARE(ui(form).Edit2->text(), counter);
        QCOMPARE(m_f->rowLetters(1), QByteArray("rrgg"));
        QCOMPARE(m_f->rowPegColors(1), QByteArray("rw--"));
        QCOMPARE(m_f->rowLetters(2), QByteArray("--g-"));
        QVERIFY(ui(form).Save1->isEnabled());
        QVERIFY(ui(form).Auto1->isChecked() && ui(form).CodeBreaker1->isChecked());
        QVERIFY(!ui(form).CodeMaker1->isChecked() && !ui(form).Computer1->isChecked());
    }

    // The code maker's saved game is scored again against "code" at the end of the load:
    // the file is read before anything changes, and without it the game in hand stays.
    void aMissingCodeFileLeavesTheGameInHand_data()
    {
        QTest::addColumn<QString>("codeFile");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing" << "File not found";
        QTest::newRow("a directory") << "directory" << "File access denied";
        QTest::newRow("too short") << "short" << "Read beyond end of file";
    }
    void aMissingCodeFileLeavesTheGameInHand()
    {
        QFETCH(QString, codeFile);
        QFETCH(QString, message);
        TForm19 &form = m_f->form();
        QList<QByteArray> rows(12, "----");
        rows[0] = "rgby";
        rows[1] = "ggbb";
        // With Automatic and CodeMaker both on, the load ends by scoring its last row, and that is
        // what needs "code".
        m_f->writeFile("rewimode.txt",
                       rewimode(QByteArray(48, '-'),
                                "Automatic=true\r\nComputer Opponent=false\r\nCodeMaker=true\r\nCodeBreaker=false\r\n"));
        m_f->writeFile("console.txt", console(rows));
        if (codeFile == "directory")
            QVERIFY(QDir().mkdir(m_f->path("code")));
        else if (codeFile == "short")
            m_f->writeFile("code", "abc");
        // Two unsaved tries in hand.
        m_f->setState([](GameState &s) { s.HiddenCode = "rgyb"; });
        m_f->setMarks([](ModeMarks &m) { m.codeBreaker = true; });
        for (const char *line : {"!rrgg", "!oooo"}) {
            m_f->setCodeLine(QString::fromLatin1(line));
            m_f->clickToevoegen();
        }
        const GameState before = m_f->state();
        m_f->dialogs.messages.clear();
        m_f->log.takeAll();

        QVERIFY(m_f->load());

        QCOMPARE(m_f->dialogs.messages, QStringList{message});
        QVERIFY(m_f->state() == before);
        QCOMPARE(m_f->rowLetters(2), QByteArray("oooo"));
        QVERIFY(ui(form).Save1->isEnabled()); // closing still asks to save the tries
        // The message is the only event, so nothing was played before the file was found unusable.
        QCOMPARE(m_f->log.events, QStringList{"message: " + message});

        // With the file in place the same load goes through, and scores the last row.
        QDir().rmdir(m_f->path("code"));
        // rmdir() takes away the directory and remove() the short file. The call that does not
        // apply just returns false, so both can run for every row of the table.
        QFile::remove(m_f->path("code"));
        m_f->writeCodeFile({1, 3, 3, 8});
        m_f->dialogs.messages.clear();
        QVERIFY(m_f->load());
        QCOMPARE(m_f->dialogs.messages, QStringList{});
        QCOMPARE(m_f->rowLetters(2), QByteArray("ggbb"));
        // The first g and the second b are in place, the first b belongs elsewhere, and the second
        // g finds no g left in the code, so the fourth peg stays empty.
        QCOMPARE(m_f->rowPegColors(2), QByteArray("rrw-")); // ggbb against gbbs
        QVERIFY(!ui(form).Save1->isEnabled());
        QCOMPARE(m_f->state().CurrentTry, 3);
    }

    // One window goes through the events in turn, and each check builds on the state the step
    // before it left, so the steps cannot be reordered freely.
    void onlyTheChangingEventsEnableOpslaan()
    {
        TForm19 &form = m_f->form();
        m_f->writeCodeFile({1, 3, 3, 8});
        // Pegs by hand, composing, roles, a hidden code: nothing changes.
        m_f->leftClick(ui(form).scoreCell(3, 3));
        m_f->leftClick(m_f->guessCell(1, 1));
        ui(form).CodeBreaker1->trigger();
        ui(form).CodeMaker1->trigger();
        ui(form).Computer1->trigger();
        m_f->link.receive("gbbs");
        QVERIFY(!ui(form).Save1->isEnabled());
        // ClearTry1 counts as a change although no try has been added yet. The save after it
        // disables Save1 again, so the next check sees the effect of adding a try alone.
        ui(form).ClearTry1->trigger();
        QVERIFY(ui(form).Save1->isEnabled());
        ui(form).Save1->trigger();
        QVERIFY(!ui(form).Save1->isEnabled());
        m_f->clickToevoegen();
        QVERIFY(ui(form).Save1->isEnabled());
        // Clearing the whole board drops the unsaved mark that the try before it had set.
        ui(form).Clear1->trigger();
        QVERIFY(!ui(form).Save1->isEnabled());
    }

private:
    // Three tries on a breaker's copy against the hidden code rgyb.
    void playExample()
    {
        // Expects an empty board, because the tries must land in rows 1 to 3. It leaves the game
        // unsaved, with Save1 enabled and row 4 next.
        TForm19 &form = m_f->form();
        ui(form).CodeBreaker1->trigger();
        m_f->setState([&](GameState &s) { s.HiddenCode = "rgyb"; });
        for (const char *code : {"!rrgg", "!rgbb", "!bgyr"}) {
            m_f->setCodeLine(code);
            m_f->clickToevoegen();
        }
        // An r peg is a letter in its place, a w peg one that belongs elsewhere. Against rgyb,
        // rrgg gives "rw--"; rgbb has r, g and the last b in place, "rrr-"; bgyr has g and y in
        // place with b and r exchanged, "rrww".
        QCOMPARE(QByteArray(m_f->state().ScorePegs.data(), 12), QByteArray("rw--rrr-rrww"));
    }

    // Belongs to one test at a time: init() makes it and cleanup() destroys it, so no board, marks
    // or pending line pass on to the next test.
    std::unique_ptr<FormFixture> m_f;
};

// Supplies main() with an application object. The .moc include after it is needed because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSaveLoad)
#include "tst_saveload.moc"
