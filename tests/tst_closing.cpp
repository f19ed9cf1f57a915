#include "formfixture.h"
#include "timeout.h"
#include "window/logoff.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
const QString kQuestion = "Console geschiedenis is veranderd.\nWil je de gegevens opslaan?";
const QString kOffer = "Bij het afmelden van de computer was de console geschiedenis veranderd en kon het spel niets "
                       "vragen; het heeft haar apart bewaard.\nWil je haar nu opslaan en laden?";
}

class TestClosing : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<FormFixture>();
        m_f->setMarks([&](ModeMarks &m) { m.automatic = false; });
    }
    void cleanup() { m_f.reset(); }

    void nothingIsAskedWhileTheHistoryIsUnchanged_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("right after start") << "";
        QTest::newRow("after a save") << "save";
        QTest::newRow("after a load") << "load";
        QTest::newRow("after Alles Wissen") << "clear";
        QTest::newRow("after pegs by hand only") << "pegs";
    }
    // The save, load and clear rows first add a line, so each shows that its step leaves nothing
    // to ask about. The load row goes through add, save and load, since there must be files to
    // read back. The other two rows never add a line.
    void nothingIsAskedWhileTheHistoryIsUnchanged()
    {
        QFETCH(QString, before);
        TForm19 &form = m_f->form();
        if (before != "" && before != "pegs") {
            m_f->setCodeLine("!rgby");
            m_f->clickToevoegen();
        }
        if (before == "save" || before == "load")
            ui(form).Save1->trigger();
        if (before == "load")
            QVERIFY(m_f->load());
        if (before == "clear")
            ui(form).Clear1->trigger();
        if (before == "pegs")
            m_f->leftClick(ui(form).scoreCell(1, 1));

        // No answer is queued, as no question may come.
        QVERIFY(form.close());
        QVERIFY(m_f->dialogs.questions.isEmpty());
        QVERIFY(!form.isVisible());
    }

    void aChangedHistoryAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes saves and closes") << int(Dialogs::Answer::Yes) << true << true;
        QTest::newRow("No closes without saving") << int(Dialogs::Answer::No) << true << false;
        QTest::newRow("Cancel changes nothing") << int(Dialogs::Answer::Cancel) << false << false;
    }
    void aChangedHistoryAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        TForm19 &form = m_f->form();
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        // The answer went through the table as an int and is turned back here.
        m_f->dialogs.answers.push_back(Dialogs::Answer(answer));

        // QWidget::close() returns whether the close was accepted, so Cancel has to give false.
        QCOMPARE(form.close(), closes);

        QCOMPARE(m_f->dialogs.questions.size(), 1);
        QCOMPARE(m_f->dialogs.questions[0].text, kQuestion);
        QCOMPARE(m_f->dialogs.questions[0].topLeft, QPoint(200, 200));
        QCOMPARE(form.isVisible(), !closes);
        // The fixture has not saved before, so the file exists only if this close wrote it.
        QCOMPARE(QFile::exists(m_f->path("console.txt")), saved);
        if (saved)
            QVERIFY(m_f->readFile("console.txt").startsWith("rgby\r\n----\r\n"));
        // After Cancel the line is still in the history and saving is still on offer, so the
        // change has not been forgotten.
        if (!closes) {
            QCOMPARE(m_f->state().TryCodes[1], QByteArray("rgby"));
            QVERIFY(ui(form).Save1->isEnabled());
        }
    }

    // A log-off whose session lets the game ask asks the question of closing, and its
    // Cancel keeps the session; nothing is kept aside.
    void aLogOffThatMayAskAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesAhead");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes") << int(Dialogs::Answer::Yes) << true << true;
        QTest::newRow("No") << int(Dialogs::Answer::No) << true << false;
        QTest::newRow("Cancel") << int(Dialogs::Answer::Cancel) << false << false;
    }
    void aLogOffThatMayAskAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, goesAhead);
        QFETCH(bool, saved);
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        m_f->dialogs.answers.push_back(Dialogs::Answer(answer));
        const WorkingFiles files(m_f->dir());
        QCOMPARE(answerLogOff(m_f->form(), m_f->dialogs, files, true), goesAhead);
        QCOMPARE(m_f->dialogs.questions.size(), 1);
        QCOMPARE(m_f->dialogs.questions[0].text, kQuestion);
        QCOMPARE(QFile::exists(m_f->path("console.txt")), saved);
        QVERIFY(!QFileInfo::exists(keptHistoryFolder(files)));
    }

    // A line of the peer that comes while the log-off's question is up (a box that no
    // command of the queue showed) waits for it, and is applied once it has closed,
    // without another input; so is a close asked for meanwhile.
    void whatWaitedForABoxOutsideTheQueueGoesOnWhenItCloses()
    {
        m_f->link.acceptPeer();
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        m_f->dialogs.messages.clear();
        m_f->dialogs.answers.push_back(Dialogs::Answer::Cancel);
        m_f->dialogs.whileQuestionShown = [&](const QString &) {
            m_f->link.receive("gbbs");
            QCOMPARE(m_f->state().HiddenCode, QByteArray());
        };
        const WorkingFiles files(m_f->dir());
        QVERIFY(!answerLogOff(m_f->form(), m_f->dialogs, files, true));
        QTRY_COMPARE_WITH_TIMEOUT(m_f->state().HiddenCode, QByteArray("gbbs"), kTimeout);
        QCOMPARE(m_f->dialogs.messages, QStringList{"Verborgen code ontvangen"});
    }

    // A log-off whose session lets the game ask nothing shows nothing, goes ahead, and
    // keeps the changed history aside, the folder's own saved game untouched; an
    // unchanged one keeps nothing.
    void aLogOffThatMayNotAskKeepsTheHistoryAndShowsNothing_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << true;
        QTest::newRow("unchanged") << false;
    }
    void aLogOffThatMayNotAskKeepsTheHistoryAndShowsNothing()
    {
        QFETCH(bool, changed);
        m_f->writeFile("console.txt", "gggg\r\n");
        if (changed) {
            m_f->setCodeLine("!rgby");
            m_f->clickToevoegen();
        }
        m_f->log.takeAll();
        const WorkingFiles files(m_f->dir());
        QVERIFY(answerLogOff(m_f->form(), m_f->dialogs, files, false));
        QVERIFY(m_f->dialogs.questions.isEmpty());
        QVERIFY(m_f->dialogs.messages.isEmpty());
        QCOMPARE(m_f->log.takeAll(), QStringList{});
        QCOMPARE(m_f->readFile("console.txt"), QByteArray("gggg\r\n"));
        const QString kept = keptHistoryFolder(files);
        QCOMPARE(QFileInfo::exists(kept), changed);
        if (changed) {
            QFile console(QDir(kept).filePath("console.txt"));
            QVERIFY(console.open(QIODevice::ReadOnly));
            QVERIFY(console.readAll().startsWith("rgby\r\n----\r\n"));
        }
    }

    // The next start in the folder offers the kept history back: Yes makes it the saved
    // game and loads it, No drops it, Cancel keeps it for the start after. Nothing is
    // offered where nothing was kept.
    void theNextStartOffersTheKeptHistory_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("stillKept");
        QTest::newRow("Yes") << int(Dialogs::Answer::Yes) << true << false;
        QTest::newRow("No") << int(Dialogs::Answer::No) << false << false;
        QTest::newRow("Cancel") << int(Dialogs::Answer::Cancel) << false << true;
    }
    void theNextStartOffersTheKeptHistory()
    {
        QFETCH(int, answer);
        QFETCH(bool, loaded);
        QFETCH(bool, stillKept);
        const WorkingFiles files(m_f->dir());
        {
            FormFixture before;
            offerKeptHistory(before.form(), before.dialogs, files);
            QVERIFY(before.dialogs.questions.isEmpty());
        }
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        QVERIFY(answerLogOff(m_f->form(), m_f->dialogs, files, false));

        // The next start in the same folder, with a window of its own.
        FormFixture next;
        next.dialogs.answers.push_back(Dialogs::Answer(answer));
        offerKeptHistory(next.form(), next.dialogs, files);
        // Just written, it is offered once it has settled.
        QTRY_COMPARE_WITH_TIMEOUT(next.dialogs.questions.size(), 1, kTimeout);
        QCOMPARE(next.dialogs.questions[0].text, kOffer);
        QCOMPARE(next.state().TryCodes[1], loaded ? QByteArray("rgby") : QByteArray("----"));
        QCOMPARE(QFile::exists(m_f->path("console.txt")), loaded);
        if (loaded)
            QVERIFY(m_f->readFile("console.txt").startsWith("rgby\r\n----\r\n"));
        QCOMPARE(QFileInfo::exists(keptHistoryFolder(files)), stillKept);

        FormFixture after;
        after.dialogs.answers.push_back(Dialogs::Answer::No);
        offerKeptHistory(after.form(), after.dialogs, files);
        if (stillKept)
            QTRY_COMPARE_WITH_TIMEOUT(after.dialogs.questions.size(), 1, kTimeout);
        else
            QVERIFY(after.dialogs.questions.isEmpty());
    }

    void aFailedSaveKeepsTheWindowOpenAndTheOldFile()
    {
        TForm19 &form = m_f->form();
        m_f->writeFile("rewimode.txt", "old pegs\r\n");
        // Read-only for everyone, to make the save fail. On Unix these bits hold back an ordinary
        // user, not root.
        QVERIFY(QFile::setPermissions(m_f->path("rewimode.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        m_f->dialogs.answers.push_back(Dialogs::Answer::Yes);

        // Yes alone does not close the window: the save has to succeed first, or the history would
        // be lost.
        QVERIFY(!form.close());

        QCOMPARE(m_f->dialogs.messages, QStringList{"File access denied"});
        QVERIFY(form.isVisible());
        QVERIFY(ui(form).Save1->isEnabled());
        QCOMPARE(m_f->readFile("rewimode.txt"), QByteArray("old pegs\r\n"));
        // Only rewimode.txt was blocked, yet console.txt must not appear either, so the two files
        // never come from different saves. The listing below includes hidden files, to catch a
        // temporary one left behind.
        QVERIFY(!QFile::exists(m_f->path("console.txt")));
        QCOMPARE(QDir(m_f->dir()).entryList(QDir::Files | QDir::Hidden), QStringList{"rewimode.txt"});

        // The change is still unsaved, so closing again asks again; No lets the window go without
        // a save.
        m_f->dialogs.answers.push_back(Dialogs::Answer::No);
        QVERIFY(form.close());
    }

    void afsluitenTakesTheLinkDownEvenWhenCancelled()
    {
        TForm19 &form = m_f->form();
        m_f->connectWindow();
        ui(form).FileListenItem->trigger();
        // Both directions have to be up first, or the checks that they are down would prove
        // nothing.
        QVERIFY(m_f->link.isClientConnected() && m_f->link.isListening());
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        // Counted just before the command, so sounds made while connecting are left out.
        const int beeps = m_f->sound.beeps;
        m_f->dialogs.answers.push_back(Dialogs::Answer::Cancel);

        // The link goes down whatever the question is answered, and Cancel does not bring it back.
        ui(form).Exit1->trigger();

        QVERIFY(form.isVisible());
        QVERIFY(!m_f->link.isClientConnected());
        QVERIFY(!m_f->link.isListening());
        QVERIFY(ui(form).FileListenItem->isChecked()); // the mark is left as it was
        // Exactly one more: ending the listening adds no beep of its own.
        QCOMPARE(m_f->sound.beeps, beeps + 1);      // the client's disconnect
    }

    void afsluitenWithoutChangesClosesAtOnce()
    {
        TForm19 &form = m_f->form();
        ui(form).Exit1->trigger();
        QVERIFY(!form.isVisible());
        QVERIFY(m_f->dialogs.questions.isEmpty());
        QVERIFY(!m_f->link.isListening());
    }

    // A close request while a box is up waits for the box, then closes before the next
    // peer event is applied: a flood of boxes cannot keep the program open.
    void aCloseDuringABoxTakesEffectOnceTheBoxCloses_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // The -1 is no answer: none is queued in this row, and the check for the saved file
        // compares with Yes, so it expects no file.
        QTest::newRow("unchanged: closes") << false << -1 << true;
        QTest::newRow("changed: Yes saves and closes") << true << int(Dialogs::Answer::Yes) << true;
        QTest::newRow("changed: Cancel stays open") << true << int(Dialogs::Answer::Cancel) << false;
    }
    void aCloseDuringABoxTakesEffectOnceTheBoxCloses()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        TForm19 &form = m_f->form();
        if (changed)
            m_f->dialogs.answers.push_back(Dialogs::Answer(answer));
        // Done before the hook is set, so this box does not trigger it; the log is then emptied so
        // that only later events are compared.
        m_f->link.acceptPeer(); // "verbonden.."
        m_f->log.takeAll();
        int boxes = 0;
        m_f->dialogs.whileMessageShown = [&](const QString &) {
            // Only the first box acts. If the window stays open, the waiting codes show boxes of
            // their own, which would otherwise send and ask again.
            if (++boxes > 1)
                return;
            // The new round has begun on an empty board; it has something to save.
            if (changed)
                m_f->setState([](GameState &s) { s.historyChanged = true; });
            // The peer goes on sending, and the player asks twice to close.
            m_f->link.receive("gbbs");
            m_f->link.receive("oooo");
            // The first of two ways to ask; the close event posted below is the other, delivered
            // at once while the box is still up. Neither may hide the window under the box.
            form.requestClose();
            QVERIFY(form.isVisible());
            QCoreApplication::postEvent(&form, new QCloseEvent);
            QCoreApplication::sendPostedEvents(&form, QEvent::Close);
            QVERIFY(form.isVisible());
        };

        // Returns after the box, the close and any codes that waited have been dealt with.
        m_f->link.receive("grby");

        const QStringList received{"beep", "message: Verborgen code ontvangen"};
        QStringList expected = received;
        if (changed)
            expected << "question: " + kQuestion;
        // After Cancel the codes that waited are applied, with a beep and a message each: 2
        // entries, 1 question and 2 + 2 more make 7. When the window closes the log ends before
        // them. Two requests to close give a single question.
        if (!closes)
            expected << received << received;
        QCOMPARE(m_f->log.takeAll(), expected);
        QCOMPARE(form.isVisible(), !closes);
        // A closing form keeps the first code, as the later ones are never applied. One that stays
        // open ends with the last.
        QCOMPARE(m_f->state().HiddenCode, closes ? QByteArray("grby") : QByteArray("oooo"));
        QCOMPARE(QFile::exists(m_f->path("console.txt")), answer == int(Dialogs::Answer::Yes));
        // A closed window takes nothing from the peer any more.
        m_f->link.receive("yyyy");
        QCOMPARE(m_f->state().HiddenCode == "yyyy", !closes);
    }

    // A close request while the close question itself is up is answered by it.
    void aCloseDuringTheQuestionIsAnsweredByIt()
    {
        TForm19 &form = m_f->form();
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        m_f->dialogs.answers.push_back(Dialogs::Answer::Cancel);
        // Runs inside the question that Exit1 opened, so the request arrives while a close is
        // already being decided.
        m_f->dialogs.whileQuestionShown = [&](const QString &) { form.requestClose(); };

        ui(form).Exit1->trigger();

        QCOMPARE(m_f->dialogs.questions.size(), 1);
        QVERIFY(form.isVisible());
        // Nothing waits: the next command that shows a box closes nothing.
        ui(form).About1->trigger();
        // The history is still changed, so a request left waiting would have shown up after this
        // box as a second question.
        QCOMPARE(m_f->dialogs.questions.size(), 1);
        QVERIFY(form.isVisible());
    }

    // A close request while "Verbinden..." waits ends the attempt, then closes.
    void aCloseDuringAConnectionAttemptEndsItThenCloses()
    {
        TForm19 &form = m_f->form();
        m_f->dialogs.inputs.push_back(QStringLiteral("kodarix-peer:1201"));
        // Runs while the attempt is under way, inside the trigger below.
        m_f->dialogs.whileWaiting = [&] { form.requestClose(); };

        ui(form).FileConnectItem->trigger();

        const QStringList events = m_f->log.takeAll();
        // The abort has to be in the log: a closed window alone would not show that the attempt
        // was ended. On failure the whole log is printed.
        QVERIFY2(events.contains("connect aborted"), qPrintable(events.join(u'|')));
        QVERIFY(!m_f->link.isConnecting());
        QVERIFY(!m_f->link.isClientConnected());
        QVERIFY(!form.isVisible());
        // An attempt ended by closing is not reported as a failed connection.
        QVERIFY(m_f->dialogs.messages.isEmpty());
    }

private:
    // Replaced by init() and dropped by cleanup(), so no state, file or queued answer reaches the
    // next test or row.
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
