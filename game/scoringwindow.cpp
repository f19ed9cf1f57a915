// Scoring a try and ending the game.
#include "game/cells.h"
#include "game/codefile.h"
#include "game/scoring.h"
#include "game/tform19.h"
#include "game/tframe23.h"
#include "platform/dialogs.h"
#include "platform/sound.h"

// Scores the row named by the counter, stores and paints its pegs, then acts on the ending
// decideOutcome picks. A counter that names no row still changes CurrentTry, but nothing is
// scored.
void TForm19::Compare1Click()
{
    const int t = readTryCounter();
    CurrentTry = t;
    if (!isRow(t))
        return;

    // A code maker's reference is read from the file at each scoring; otherwise HiddenCode is
    // used.
    const Code reference = CodeMaker1->isChecked() ? ReadCodeFile() : HiddenCode;
    const Code &attempt = TryCodes[t];
    const Score score = scoreTry(reference, attempt);

    repaintNow();
    // Reds take the first columns and whites follow: 2 reds and 1 white give r, r, w in columns 1
    // to 3. With neither, the loop does not run.
    for (int column = 1; column <= score.reds + score.whites; ++column) {
        const char peg = column <= score.reds ? 'r' : 'w';
        setCellColor(scoreCell(t, column), pegColor(peg));
        scoreCell(t, column)->clear();
        ScorePegs[pegIndex(t, column)] = peg;
    }
    // The new pegs show before any sound or message.
    repaintNow();

    Sound &sound = m_services.sound;
    Dialogs &dialogs = m_services.dialogs;
    const Marks marks{CodeMaker1->isChecked(), CodeBreaker1->isChecked(), Computer1->isChecked()};
    switch (decideOutcome(t, reference, attempt, score, marks)) {
    case Outcome::BreakerLoses:
        sound.play(Sound::Clip::GameOver, Sound::Mode::Async);
        for (int position = 1; position <= kCodeLength; ++position) {
            // Positions count from 1 but at() counts from 0. A reference shorter than kCodeLength
            // passes '\0' to getColor for its missing positions instead of reading past its end.
            const char letter = position <= reference.size() ? reference.at(position - 1) : '\0';
            setCellColor(Frame231->codeCell(position), getColor(letter));
        }
        Frame231->show();
        Frame231->raise();
        break;
    case Outcome::MakerLoses:
        sound.play(Sound::Clip::GameOver, Sound::Mode::Async);
        dialogs.message(QStringLiteral(
            "Spel is afgelopen!\nJe verliest!\nTegenspeler kraakt je code.\nProgramma gaat sluiten."));
        // Must precede close(): FormCloseQuery skips its question about saving while Save1 is
        // disabled.
        Save1->setEnabled(true);
        close();
        break;
    case Outcome::MakerWinsThenGoOn:
        sound.play(Sound::Clip::VideoG2, Sound::Mode::Async);
        dialogs.message(QStringLiteral("Je wint!\nCode is niet geraden."));
        // The try differs from the code, so the breaker cannot have won: the game goes
        // on, and "video" cuts "videog2" short.
        sound.play(Sound::Clip::Video, Sound::Mode::Sync);
        break;
    case Outcome::BreakerWins:
        sound.play(Sound::Clip::VideoG2, Sound::Mode::Async);
        dialogs.message(QStringLiteral("Code klopt!\nJij wint!"));
        break;
    case Outcome::GoOn:
        sound.play(Sound::Clip::Video, Sound::Mode::Sync);
        break;
    }
}

// Only hides the panel; the pegs, the tries and CurrentTry stay as they were.
void TForm19::Frame231Button1Click()
{
    Frame231->hide();
}
