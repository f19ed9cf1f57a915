// The computer breaks the player's code: a code chosen or random, the computer's tries
// on the board one after another, scored by the game or by the player, whose wrong
// score is refused at once.
#include "codefilebytes.h"
#include "formfixture.h"
#include "rules/codefile.h"
#include "rules/scoring.h"
#include "timeout.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

const QRegularExpression kBroken(QStringLiteral("^De computer kraakte je code in (\\d) beurten?\\.$"));

} // namespace

class TestComputerBreaks : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<FormFixture>(); }
    void cleanup() { m_f.reset(); }

    // A chosen code: this copy holds it, sends nothing, hides it from the board, and the
    // computer breaks it in at most six rows, each scored right.
    void aChosenCodeIsBrokenInAtMostSixRows()
    {
        TForm19 &form = m_f->form();
        choose("rgby");
        QCOMPARE(decodeCodeFile(m_f->readFile("code")), QByteArray("rgby"));
        QVERIFY(ui(form).CodeMaker1->isChecked());
        QVERIFY(!ui(form).CodeBreaker1->isChecked());
        QVERIFY(!ui(form).Computer1->isChecked());
        QVERIFY(!m_f->link.hasPending());
        // The computer takes a moment for its first try; the code is on no row.
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("----"));
        QVERIFY(ui(form).Aanwijzing1->isVisible());

        const int tries = waitForTheEnd();
        QVERIFY2(tries >= 1 && tries <= 6, qPrintable(QString::number(tries)));
        for (int row = 1; row <= tries; ++row) {
            const Score score = scoreTry("rgby", m_f->state().TryCodes[row]);
            QCOMPARE(m_f->rowPegColors(row), QByteArray(score.reds, 'r') + QByteArray(score.whites, 'w')
                                                 + QByteArray(4 - score.reds - score.whites, '-'));
        }
        QCOMPARE(m_f->state().TryCodes[tries], QByteArray("rgby"));
        QVERIFY(m_f->link.sent.isEmpty());
        // The statistics count the game once, with the computer's tries.
        QCOMPARE(m_f->results.added, QStringList{QStringLiteral("ComputerBroke %1").arg(tries)});

        // "Mijn code tonen" says the code the computer breaks.
        ui(form).ShowMyCode1->trigger();
        QCOMPARE(m_f->dialogs.messages.last(), QStringLiteral("Je code: rood, groen, blauw, geel (rgby)."));
    }

    void aRandomCode()
    {
        choose({}, false, /*random=*/true);
        const QByteArray code = decodeCodeFile(m_f->readFile("code"));
        QCOMPARE(code.size(), 4);
        const int tries = waitForTheEnd();
        QCOMPARE(m_f->state().TryCodes[tries], code);
    }

    // The player scores: a wrong score is refused at once, naming the row's right pegs,
    // and the computer's next try waits; the right one lets it play on.
    void aWrongScoreIsRefusedAndCorrected()
    {
        TForm19 &form = m_f->form();
        choose("rgby", /*selfScoring=*/true);
        QTRY_VERIFY_WITH_TIMEOUT(m_f->state().TryCodes[1] != "----", kTimeout);
        QCOMPARE(ui(form).Button1->text(), QStringLiteral("Scoren"));
        const QByteArray first = m_f->state().TryCodes[1];
        QCOMPARE(m_f->rowPegColors(1), QByteArray("----")); // the game does not score it
        const Score right = scoreTry("rgby", first);

        // No pegs given: refused, whatever the try (rgby has a peg in common with it).
        QVERIFY(right.reds + right.whites > 0 || first == "rgby");
        QTest::mouseClick(ui(form).Button1, Qt::LeftButton);
        const QString pins = right.whites == 1 ? QStringLiteral("pin") : QStringLiteral("pinnen");
        QCOMPARE(m_f->dialogs.messages.last(), QStringLiteral("Die pinnen kloppen niet: rij 1 heeft %1 rode en %2 witte %3.")
                                                   .arg(right.reds)
                                                   .arg(right.whites)
                                                   .arg(pins));
        // The computer does not play on: its turn has not come, and the row stays open.
        QVERIFY(!m_f->state().solverToPlay);
        QCOMPARE(m_f->state().rowAwaitingPegs, 1);
        QCOMPARE(m_f->state().TryCodes[2], QByteArray("----"));

        // The right pegs, by hand: white, then red.
        for (int column = 1; column <= right.reds + right.whites; ++column) {
            m_f->leftClick(ui(form).scoreCell(1, column));
            if (column <= right.reds)
                m_f->leftClick(ui(form).scoreCell(1, column));
        }
        QTest::keyClick(ui(form).Edit1, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m_f->state().TryCodes[2] != "----", kTimeout);
        QCOMPARE(m_f->dialogs.messages.size(), 1);
    }

    // While the computer breaks the code, a try of the player's own is refused with a word
    // under the board; a code file that changes meanwhile changes nothing of the game,
    // which scores against the code it holds.
    void thePlayersOwnTryIsRefusedAndTheCodeHeldCounts()
    {
        TForm19 &form = m_f->form();
        choose("rgby");
        m_f->writeCodeFile({5, 5, 5, 5}); // oooo, written by someone else meanwhile
        m_f->setCodeLine("!rgby");
        m_f->clickToevoegen();
        QCOMPARE(ui(form).Aanwijzing1->text(),
                 QStringLiteral("De computer raadt nu je code: een eigen poging telt hier niet."));
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("----"));
        const int tries = waitForTheEnd();
        QVERIFY(tries >= 1 && tries <= 6);
        QCOMPARE(m_f->state().TryCodes[tries], QByteArray("rgby"));
        for (int row = 1; row <= tries; ++row) {
            const Score score = scoreTry("rgby", m_f->state().TryCodes[row]);
            QCOMPARE(m_f->rowPegColors(row), QByteArray(score.reds, 'r') + QByteArray(score.whites, 'w')
                                                 + QByteArray(4 - score.reds - score.whites, '-'));
        }
    }

    // A link in the "code" file's place is not written through: the player is told why,
    // and nothing changes.
    void theCodeFileIsNotWrittenThroughALink()
    {
        TForm19 &form = m_f->form();
        QTemporaryDir elsewhere;
        const QString target = QDir(elsewhere.path()).filePath("target");
        QVERIFY(QFile::link(target, m_f->path("code")));
        choose("rgby");
        QCOMPARE(m_f->dialogs.messages.size(), 1);
        QVERIFY(m_f->dialogs.messages.first().startsWith(QLatin1String("Het bestand \"code\" kon niet worden geschreven")));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!ui(form).CodeMaker1->isChecked());
        QVERIFY(!ui(form).ShowMyCode1->isEnabled());
    }

    // A peer that connects during the game ends it, as a connection ends "Computer".
    void aPeerEndsTheGame()
    {
        TForm19 &form = m_f->form();
        choose("rgby");
        m_f->link.acceptPeer();
        QVERIFY(!ui(form).ShowMyCode1->isEnabled());
        // Nobody breaks the code any more: a try of the computer's that comes now is not
        // played (tst_game shows the step that refuses it).
        QVERIFY(!m_f->state().seat.solverBreaks());
        QCOMPARE(m_f->state().seat.opponent(), Seat::Opponent::Peer);
        QVERIFY(ui(form).CodeMaker1->isChecked());
        QCOMPARE(m_f->state().TryCodes[1], QByteArray("----"));
        // A game the computer did not finish is not counted.
        QVERIFY(m_f->results.added.isEmpty());
    }

private:
    // "Computer raadt mijn code...": the colours clicked in the chooser, or its random code.
    void choose(const QByteArray &code, bool selfScoring = false, bool random = false)
    {
        m_f->dialogs.whileDialogShown = [&](QDialog &dialog) {
            auto *own = dialog.findChild<QCheckBox *>(QStringLiteral("ZelfScoren"));
            QVERIFY(own);
            own->setChecked(selfScoring);
            if (random) {
                dialog.findChild<QPushButton *>(QStringLiteral("Willekeurig"))->click();
                return;
            }
            for (const char letter : code)
                dialog.findChild<QPushButton *>(QStringLiteral("Kleur_%1").arg(QLatin1Char(letter)))->click();
        };
        ui(m_f->form()).ComputerBreaks1->trigger();
        m_f->dialogs.whileDialogShown = {};
    }

    // The number of tries the computer took, once its win has been told.
    int waitForTheEnd()
    {
        QRegularExpressionMatch broken;
        const auto told = [&] {
            for (const QString &message : m_f->dialogs.messages)
                if (broken = kBroken.match(message); broken.hasMatch())
                    return true;
            return false;
        };
        if (!QTest::qWaitFor(told, 3 * kTimeout))
            return 0;
        return broken.captured(1).toInt();
    }

    std::unique_ptr<FormFixture> m_f;
};

QTEST_MAIN(TestComputerBreaks)
#include "tst_computerbreaks.moc"
