// What the hand expects: "Geluid" off silences every clip and beep, remembered, and a clip
// that would wait lets the game go on at once; Ctrl+Q closes the window as "Afsluiten" does.
#include "formfixture.h"
#include "files/preferences.h"
#include "timeout.h"

#include <QAction>
#include <QTest>

class TestSoundAndQuit : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<FormFixture>();
        m_f->writeCodeFile({1, 3, 3, 8}); // gbbs
    }
    void cleanup() { m_f.reset(); }

    // On from the start: the tries' clips and the beeps are heard.
    void soundIsOnAtFirst()
    {
        const FormControls c = ui(m_f->form());
        QVERIFY(c.Geluid1->isCheckable());
        QVERIFY(c.Geluid1->isChecked());
        c.Computer1->trigger();
        m_f->addTry("!rrrr");
        m_f->addTry("!gbbs");
        QCOMPARE(m_f->log.takeAll(), (QStringList{"play video sync", "play videog2 async", "message: Code klopt!\nJij wint!"}));
    }

    // Off, no clip plays and no beep sounds, from the game or from the peer's coming and
    // going; it stays off in a later run.
    void soundOffPlaysNothing()
    {
        const FormControls c = ui(m_f->form());
        c.Geluid1->trigger();
        QVERIFY(!c.Geluid1->isChecked());
        QVERIFY(!Preferences::sound());
        c.Computer1->trigger();
        for (const char *attempt : {"!rrrr", "!gbbs"})
            m_f->addTry(QString::fromLatin1(attempt));
        m_f->link.acceptPeer();
        m_f->link.deliver({PeerEvent::Kind::ServerDisconnected, {}});
        QTRY_VERIFY_WITH_TIMEOUT(!m_f->state().seat.peerPresent(), kTimeout);
        QCOMPARE(m_f->log.takeAll(), (QStringList{"message: Code klopt!\nJij wint!", "message: verbonden.."}));
        QCOMPARE(m_f->sound.beeps, 0);

        m_f.reset();
        m_f = std::make_unique<FormFixture>(false);
        m_f->writeCodeFile({1, 3, 3, 8});
        QVERIFY(!ui(m_f->form()).Geluid1->isChecked());
        ui(m_f->form()).Computer1->trigger();
        m_f->addTry("!rrrr");
        QVERIFY(m_f->log.takeAll().isEmpty());
        // On again: heard again.
        ui(m_f->form()).Geluid1->trigger();
        m_f->addTry("!rrrr");
        QCOMPARE(m_f->log.takeAll(), QStringList{"play video sync"});
    }

    // A clip that waits holds the next try while it plays; without sound there is none to
    // wait for, and the next try is applied at once.
    void withoutSoundNothingWaitsForAClip_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::newRow("sound on") << true;
        QTest::newRow("sound off") << false;
    }
    void withoutSoundNothingWaitsForAClip()
    {
        QFETCH(bool, sound);
        const FormControls c = ui(m_f->form());
        if (!sound)
            c.Geluid1->trigger();
        m_f->sound.holdClips = true;
        c.Computer1->trigger();
        m_f->addTry("!rrrr");
        m_f->addTry("!oooo");
        QCOMPARE(m_f->state().TryCodes[2], sound ? kEmptyCode : Code("oooo"));
        if (sound) {
            QVERIFY(m_f->sound.endClip());
            QCOMPARE(m_f->state().TryCodes[2], Code("oooo"));
        }
        while (m_f->sound.endClip()) {
        }
    }

    // Ctrl+Q is "Afsluiten": the window closes, after the question when the history
    // changed, which may keep it open.
    void ctrlQCloses_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("nothing changed") << false << -1 << true;
        QTest::newRow("changed, not saved") << true << int(Dialogs::Answer::No) << true;
        QTest::newRow("changed, cancelled") << true << int(Dialogs::Answer::Cancel) << false;
    }
    void ctrlQCloses()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        TForm19 &form = m_f->form();
        QCOMPARE(ui(form).Exit1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        if (changed)
            m_f->addTry("!rrrr");
        if (answer >= 0)
            m_f->dialogs.answers.push_back(Dialogs::Answer(answer));
        m_f->link.listening = true;
        QVERIFY(form.isVisible());
        QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(form.isVisible(), !closed, kTimeout);
        QCOMPARE(m_f->dialogs.questions.size(), changed ? 1 : 0);
        // As "Afsluiten": no longer listening, whether or not the window stayed.
        QVERIFY(!m_f->link.listening);
    }

private:
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestSoundAndQuit)
#include "tst_soundandquit.moc"
