// A match between two players: rounds with the roles swapped, the board game's score,
// and no program that closes on a loss.
#include "codefilebytes.h"
#include "formfixture.h"
#include "rules/codefile.h"
#include "timeout.h"
#include "window/tframe23.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

const QString kCracked = "Spel is afgelopen!\nJe verliest!\nTegenspeler kraakt je code.";
const QString kBreakerWins = "Code klopt!\nJij wint!";

} // namespace

class TestMatch : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<FormFixture>();
        m_f->writeCodeFile({1, 3, 3, 8}); // gbbs
        TForm19 &form = m_f->form();
        m_f->link.acceptPeer(); // "verbonden.."
        ui(form).Match1->trigger();
        m_f->dialogs.messages.clear();
        m_f->link.sent.clear();
    }
    void cleanup() { m_f.reset(); }

    // The maker's round lost: the program stays, the message gives the round's points,
    // and the score shows them.
    void aLostRoundOfTheMakerClosesNothing()
    {
        TForm19 &form = m_f->form();
        QVERIFY(ui(form).Match1->isChecked());
        ui(form).CodeMaker1->trigger();
        QCOMPARE(m_f->link.sent, QList<QByteArray>{"gbbs"});
        QCOMPARE(standing(), QStringLiteral("Wedstrijd, ronde 1: jij 0, tegenspeler 0"));
        m_f->link.receive("!rrrr");
        m_f->link.receive("!yyyy");
        m_f->link.receive("!gbbs");

        QCOMPARE(m_f->dialogs.messages.last(), kCracked + "\nJij krijgt 3 punten voor deze ronde.");
        QVERIFY(!m_f->dialogs.messages.join(u'|').contains(QLatin1String("Programma gaat sluiten.")));
        // A close would have been asked for by now: an event posted after the round's end
        // comes after it.
        bool later = false;
        QTimer::singleShot(0, &form, [&] { later = true; });
        QTRY_VERIFY_WITH_TIMEOUT(later, kTimeout);
        QVERIFY(m_f->dialogs.questions.isEmpty()); // no close, no offer to save
        QVERIFY(form.isVisible());
        QCOMPARE(standing(), QStringLiteral("Wedstrijd, ronde 1: jij 3, tegenspeler 0"));
        QCOMPARE(m_f->results.added, QStringList{"MakerLost 3"});
    }

    // The round's points are on the score line while its end is told, on either side.
    void theScoreHasTheRoundsPointsWhileItsEndIsTold_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<QString>("standing");
        QTest::newRow("maker") << true << "Wedstrijd, ronde 1: jij 2, tegenspeler 0";
        QTest::newRow("breaker") << false << "Wedstrijd, ronde 1: jij 0, tegenspeler 2";
    }
    void theScoreHasTheRoundsPointsWhileItsEndIsTold()
    {
        QFETCH(bool, maker);
        QFETCH(QString, standing);
        TForm19 &form = m_f->form();
        QString whileTold;
        m_f->dialogs.whileMessageShown = [&](const QString &text) {
            if (text.endsWith(QLatin1String("punten voor deze ronde.")))
                whileTold = this->standing();
        };
        if (maker) {
            ui(form).CodeMaker1->trigger();
            m_f->link.receive("!rrrr");
            m_f->link.receive("!gbbs");
        } else {
            m_f->link.receive("gbbs");
            m_f->addTry("!rrrr");
            m_f->addTry("!gbbs");
        }
        QCOMPARE(whileTold, standing);
    }

    // The score line is a label that a screen reader reads: its text is its name.
    void aScreenReaderReadsTheScore()
    {
        TForm19 &form = m_f->form();
        ui(form).CodeMaker1->trigger();
        m_f->link.receive("!gbbs");
        QAccessibleInterface *line = QAccessible::queryAccessibleInterface(standingLabel());
        QVERIFY(line);
        QCOMPARE(line->role(), QAccessible::StaticText);
        QVERIFY(!line->state().invisible);
        QCOMPARE(line->text(QAccessible::Name), QStringLiteral("Wedstrijd, ronde 1: jij 1, tegenspeler 0"));
    }

    // The next round's code from the peer makes this copy the breaker, whose tries go to
    // the peer; its win, once the message is closed, makes it the maker of a new random
    // code, in "code" and on the wire.
    void theRolesSwapWithEachRound()
    {
        TForm19 &form = m_f->form();
        ui(form).CodeMaker1->trigger();
        m_f->link.receive("!gbbs"); // round 1: cracked on row 1
        m_f->link.sent.clear();

        m_f->link.receive("rgby"); // round 2, the peer's code
        QVERIFY(ui(form).CodeBreaker1->isChecked());
        QVERIFY(!ui(form).CodeMaker1->isChecked());
        QVERIFY(!ui(form).Tip1->isEnabled()); // no tip in a match
        QCOMPARE(standing(), QStringLiteral("Wedstrijd, ronde 2: jij 1, tegenspeler 0"));
        m_f->addTry("!rgbo");
        // After this even round the match may end: the player goes on.
        m_f->dialogs.answers.push_back(Dialogs::Answer::Yes);
        m_f->addTry("!rgby");
        QCOMPARE(m_f->link.sent.mid(0, 2), (QList<QByteArray>{"!rgbo", "!rgby"}));
        // The win is told with its points; as the message closes the next round is made.
        const QString win = kBreakerWins + "\nTegenspeler krijgt 2 punten voor deze ronde.";
        QVERIFY(m_f->dialogs.messages.contains(win));
        QCOMPARE(m_f->dialogs.questions.last().text,
                 QStringLiteral("Ronde 2 is uit: jij 1, tegenspeler 2.\nNog een ronde? Nee beëindigt de wedstrijd."));
        QCOMPARE(m_f->dialogs.messages.last(), QStringLiteral("Spel Verzonden..."));
        const QByteArray code = decodeCodeFile(m_f->readFile("code")); // a new random one
        QCOMPARE(m_f->link.sent.last(), code);
        QVERIFY(ui(form).CodeMaker1->isChecked());
        QCOMPARE(standing(), QStringLiteral("Wedstrijd, ronde 3: jij 1, tegenspeler 2"));
        for (int row = 1; row <= 12; ++row)
            QCOMPARE(m_f->state().TryCodes[row], QByteArray("----"));
    }

    // A breaker that fails on row 12 gives the maker 13 points, told in the panel; the
    // next round is made once the panel is closed.
    void aBreakerThatFailsGivesThirteen()
    {
        TForm19 &form = m_f->form();
        m_f->link.receive("gbbs");
        QVERIFY(ui(form).CodeBreaker1->isChecked());
        for (int row = 1; row <= 12; ++row)
            m_f->addTry("!yyyy");
        QVERIFY(ui(form).Frame231->isVisible());
        auto *points = ui(form).Frame231->findChild<QLabel *>(QStringLiteral("Label4"));
        QVERIFY(points && points->isVisible());
        QCOMPARE(points->text(), QStringLiteral("Tegenspeler krijgt 13 punten."));
        QCOMPARE(standing(), QStringLiteral("Wedstrijd, ronde 1: jij 0, tegenspeler 13"));
        // Nothing made while the panel is up: the last line sent is the last try.
        const qsizetype sent = m_f->link.sent.size();
        QCOMPARE(m_f->link.sent.last(), QByteArray("!yyyy"));
        QTest::keyClick(ui(form).Frame231, Qt::Key_Return);
        QCOMPARE(m_f->link.sent.size(), sent + 1);
        QCOMPARE(m_f->link.sent.last(), decodeCodeFile(m_f->readFile("code")));
        QCOMPARE(standing(), QStringLiteral("Wedstrijd, ronde 2: jij 0, tegenspeler 13"));
    }

    // After an even round the match may end, and only then: from the menu on the copy
    // that waits for the next code, or with the question of the copy that makes it.
    // Its box names the winner by the score and offers another match.
    void theMatchEndsAfterAnEvenRoundWithItsWinner_data()
    {
        QTest::addColumn<bool>("fromTheMenu");
        QTest::newRow("Wedstrijd beëindigen") << true;
        QTest::newRow("the next round's question") << false;
    }
    void theMatchEndsAfterAnEvenRoundWithItsWinner()
    {
        QFETCH(bool, fromTheMenu);
        TForm19 &form = m_f->form();
        QVERIFY(!ui(form).EndMatch1->isEnabled());
        if (fromTheMenu) {
            m_f->link.receive("rgby"); // round 1: the peer's code, broken on row 2
            m_f->addTry("!yyyy");
            m_f->addTry("!rgby");
            QVERIFY(!ui(form).EndMatch1->isEnabled()); // round 2, this copy's, under way
            const QByteArray code = m_f->link.sent.last();
            const QByteArray wrong = code == "yyyy" ? "!oooo" : "!yyyy";
            for (int row = 1; row <= 4; ++row)
                m_f->link.receive(wrong);
            m_f->link.receive("!" + code); // broken on row 5
            QCOMPARE(standing(), QStringLiteral("Wedstrijd, ronde 2: jij 5, tegenspeler 2"));
            QVERIFY(ui(form).EndMatch1->isEnabled());
            m_f->dialogs.answers.push_back(Dialogs::Answer::No);
            ui(form).EndMatch1->trigger();
        } else {
            ui(form).CodeMaker1->trigger();
            m_f->link.receive("!gbbs"); // round 1: 1 point for this copy
            m_f->link.receive("rgby");  // round 2
            m_f->dialogs.answers.push_back(Dialogs::Answer::No); // no next round
            m_f->dialogs.answers.push_back(Dialogs::Answer::No); // no other match
            for (int row = 1; row <= 12; ++row)
                m_f->addTry("!yyyy");
            QTest::keyClick(ui(form).Frame231, Qt::Key_Return); // the round's end, closed
            QCOMPARE(m_f->dialogs.questions.at(m_f->dialogs.questions.size() - 2).text,
                     QStringLiteral("Ronde 2 is uit: jij 1, tegenspeler 13.\nNog een ronde? Nee beëindigt de wedstrijd."));
        }
        const QString end = fromTheMenu ? QStringLiteral("De wedstrijd is uit na 2 rondes: jij wint met 5 tegen 2.")
                                        : QStringLiteral("De wedstrijd is uit na 2 rondes: tegenspeler wint met 13 "
                                                         "tegen 1.");
        QCOMPARE(m_f->dialogs.questions.last().text, end + QStringLiteral("\nNog een wedstrijd?"));
        QVERIFY(!ui(form).Match1->isChecked());
        QVERIFY(!standingLabel()->isVisible());
        QVERIFY(!ui(form).EndMatch1->isEnabled());
        // The statistics count the match once, as this copy ended it.
        QCOMPARE(m_f->results.matches, QStringList{fromTheMenu ? QStringLiteral("Won") : QStringLiteral("Lost")});
    }

    // A match ended while the panel of its last round is up, and another begun: closing
    // the panel makes the new match's first round, from the copy that was to make it.
    void anotherMatchBeginsWithTheNextRound()
    {
        TForm19 &form = m_f->form();
        ui(form).CodeMaker1->trigger();
        m_f->link.receive("!gbbs"); // round 1
        m_f->link.receive("rgby");  // round 2: this copy fails
        for (int row = 1; row <= 12; ++row)
            m_f->addTry("!yyyy");
        QVERIFY(ui(form).Frame231->isVisible());
        m_f->dialogs.answers.push_back(Dialogs::Answer::Yes); // another match
        ui(form).EndMatch1->trigger();
        QCOMPARE(standing(), QStringLiteral("Wedstrijd, ronde 1: jij 0, tegenspeler 0"));
        QTest::keyClick(ui(form).Frame231, Qt::Key_Return);
        QCOMPARE(m_f->link.sent.last(), decodeCodeFile(m_f->readFile("code")));
        QVERIFY(ui(form).CodeMaker1->isChecked());
        QCOMPARE(standing(), QStringLiteral("Wedstrijd, ronde 1: jij 0, tegenspeler 0"));
        QCOMPARE(m_f->results.matches, QStringList{QStringLiteral("Lost")});
    }

    // A code chooser that is cancelled leaves the match as it was, without a question.
    void aCancelledChooserLeavesTheMatch()
    {
        TForm19 &form = m_f->form();
        ui(form).CodeMaker1->trigger();
        m_f->link.receive("!gbbs");
        const QString before = standing();
        m_f->dialogs.whileDialogShown = [](QDialog &dialog) { dialog.reject(); };
        ui(form).ComputerBreaks1->trigger();
        QVERIFY(m_f->dialogs.questions.isEmpty());
        QCOMPARE(standing(), before);
    }

    // A connection that ends breaks the match off, counted once.
    void aLostConnectionBreaksTheMatchOff()
    {
        TForm19 &form = m_f->form();
        ui(form).CodeMaker1->trigger();
        m_f->link.receive("!rrrr");
        m_f->link.stopListening(); // the peer is gone
        QVERIFY(m_f->dialogs.messages.contains(
            QStringLiteral("De wedstrijd is afgebroken: de verbinding met de tegenspeler is verbroken.")));
        QVERIFY(!standingLabel()->isVisible());
        QCOMPARE(m_f->results.matches, QStringList{QStringLiteral("BrokenOff")});
        m_f->link.listen();
        m_f->link.acceptPeer();
        QCOMPARE(standing(), QStringLiteral("Wedstrijd, ronde 1: jij 0, tegenspeler 0"));
        QCOMPARE(m_f->results.matches, QStringList{QStringLiteral("BrokenOff")});
    }

    // Leaving the network game during a match asks first; No keeps the match.
    void leavingTheMatchAsksFirst()
    {
        TForm19 &form = m_f->form();
        ui(form).CodeMaker1->trigger();
        m_f->dialogs.answers.push_back(Dialogs::Answer::No);
        ui(form).NewComputerGame1->trigger();
        QVERIFY(!ui(form).Computer1->isChecked());
        QVERIFY(standingLabel()->isVisible());
        m_f->dialogs.answers.push_back(Dialogs::Answer::Yes);
        ui(form).NewComputerGame1->trigger();
        QVERIFY(ui(form).Computer1->isChecked());
        QVERIFY(!standingLabel()->isVisible());
        // Its first round was under way: the match counts once, broken off.
        QCOMPARE(m_f->results.matches, QStringList{QStringLiteral("BrokenOff")});
    }

private:
    QLabel *standingLabel() { return m_f->form().findChild<QLabel *>(QStringLiteral("Wedstrijdstand1")); }
    QString standing() { return standingLabel()->isVisible() ? standingLabel()->text() : QString(); }
    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestMatch)
#include "tst_match.moc"
