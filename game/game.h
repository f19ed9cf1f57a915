#pragma once

#include "game/effects.h"
#include "game/gamestate.h"
#include "rules/savedgame.h"

#include <QCoreApplication>

#include <functional>
#include <optional>

class CodeSource;
enum class Outcome;
struct Score;

// The game: the board's state and the rules' steps, without widgets, files or sockets.
// Each step changes the state and returns, in order, what is to happen: boards to show,
// clips, messages, the line for the peer, a result to count, a close. Nothing of that
// happens inside the step, so nothing can enter the game while a step is half done.
// A step that fails part way returns what it did so far, then Failed with the reason.
class Game
{
    Q_DECLARE_TR_FUNCTIONS(Game)

public:
    // codeFile: the code maker's code, read anew at every scoring.
    explicit Game(const CodeSource &codeFile);

    const GameState &state() const { return m_state; }

    // Start-up, first activation and "Alles Wissen".
    Effects create();
    Effects activate();
    Effects clearAll();

    // Entering. The code line is what the player types; no rule runs on it.
    void setCodeLine(const QByteArray &line) { m_state.codeLine = line; }
    Effects setTryCounter(const QString &text);
    Effects addTry();
    // "Plakken": the code line holds what was pasted.
    Effects pasted();
    Effects togglePasteWithAdding();
    Effects clearTry();

    // Composing: a left click on a guess cell, given the clipboard text. A click on the
    // current row composes a new code line (Composed), which also belongs on the
    // clipboard.
    Effects composeClick(int tag, const QByteArray &clipboard);
    // "Tip": whether this copy breaks a code now, in a game not yet over; then the tip
    // shows a code in the current row and the code line as four clicks would compose
    // it (Composed), adding, sending and scoring nothing; nothing when there is no row
    // to show it in.
    bool tipAvailable() const;
    Effects showTip(const Code &code);
    // Pegs by hand: a click on score cell Edit51 to Edit98.
    Effects scoreCellClick(int number);

    // Scoring and roles.
    Effects compare();
    Effects hidePanel();
    Effects codeMakerClick();
    Effects codeBreakerClick();
    // "Computer": level is the level the game against the "code" file is played at, when
    // this starts one.
    Effects computerClick(const Level &level = {});
    // "Nieuw spel tegen de computer", once its new code is in the "code" file: an empty
    // board and the marks of play against the computer. The game is at the level, and
    // plays the code of the game number, or of the day of the date, where it has one.
    Effects newComputerGame(const Level &level = {}, int gameNumber = 0, const QDate &day = {});
    // "Opgeven": the game against the computer in hand ends as lost, the game-over panel
    // showing the code; while one is under way.
    bool mayGiveUp() const;
    Effects giveUp();
    // A game against the computer that begins now, on an empty board, against a code that
    // no game here was played against since this game last made one: its clock runs from
    // zero.
    bool beginsAfresh() const;
    // "Computer raadt mijn code...", once the player's code is in the "code" file: an
    // empty board, this copy the code maker, and the computer to play.
    Effects computerBreaks(const Code &code, bool selfScoring);
    // The computer's try, which the game adds as a received try, and scores unless the
    // player does.
    Effects solverTry(const Code &code);
    // The player's pegs for the computer's last try, given by hand: a wrong score is
    // refused, naming the row and its right pegs, and the row stays open.
    Effects confirmScore();

    // The peer link.
    Effects peerConnected();
    // The connection to the peer has ended: a beep says so.
    Effects peerLeft();
    Effects receiveLine(const QByteArray &line);
    Effects setListening(bool listening);
    // A match of rounds with the peer begins or ends.
    Effects setMatch(bool on);

    // Saved games.
    SavedGame savedGame() const;
    Effects markSaved();
    // Rebuilds the game from a save, sending nothing to the peer. Whatever it needs is
    // read first: when that fails, nothing has changed.
    Effects load(const SavedGame &game);

private:
    // A position to start from, set whole; no command of the program does this. The
    // tests and the peer link's benchmark reach it through their own door
    // (tests/support/startingposition.h).
    friend struct StartingPosition;
    void setState(const GameState &state) { m_state = state; }

    // Runs a step: the effects it adds, its failure last, and the current row marked.
    Effects step(const std::function<void()> &change);
    void add(Effect effect) { m_effects.push_back(std::move(effect)); }
    // The board as it stands now, shown before what comes next.
    void show();

    // The try counter's value; throws GameError "'x' is not a valid integer value".
    int readTryCounter() const;
    // The counter's value; nothing when its text is no number.
    std::optional<int> tryCounterValue() const;

    enum class Sending { ToPeer, Nothing };
    // Whether a try of the player's may be added now: not once the game has ended, nor
    // while the computer breaks the player's code; the notice says why not.
    bool mayAddPlayersTry();
    // "Toevoegen": the code line goes to the row the counter names.
    void addRow(Sending sending);
    void clearTryRow();
    void clearEverything();
    // Scores the row the counter names; the code maker's reference is makerCode when
    // given, else the "code" file.
    void scoreRow(const std::optional<Code> &makerCode);
    // A game that the outcome ends is counted, once.
    void count(Outcome outcome, int row);
    // In a match, the round's end: its points, to whoever made the code. The sentence
    // for the end's message; empty outside a match.
    QString endRound(Outcome outcome, int row);
    // The computer's try on row t has its right pegs: the end when they are four red,
    // else the computer plays on.
    void solverRowScored(int row, const Score &score);
    // A new game begins: nothing of it is counted yet, and no tip taken.
    void beginGame();
    // The level and the code of the game against the computer in hand.
    void setComputerGame(const Level &level, int gameNumber, const QDate &day);
    // A new round from the peer or for it: the old game's tries would score its first
    // try as that game's end, so the board is cleared as "Alles Wissen" clears it.
    void beginRound();
    bool boardHoldsTries() const;
    // The game against the computer in hand has been played against the code in "code".
    void markCodePlayed();
    void clearBoard();
    void setCounter(int value);
    void setCounterText(const QString &text);
    void clearRowColors();
    void highlight(int row, bool on);

    const CodeSource &m_codeFile;
    GameState m_state;
    Effects m_effects;
    // The game in hand has ended (and was counted, unless it was loaded so).
    bool m_ended = false;
    bool m_tipTaken = false;
    // The code that a game against the computer was last played against (a row scored, a
    // game given up or loaded) since this game made a new code: a game against it again
    // has no time, for the player knows something of it.
    Code m_playedCode;
    // "Laden" plays the saved rows again: nothing of it is counted.
    bool m_replaying = false;
    // A peer was connected at some moment of the game in hand. Without one a game is no
    // network game and counts nowhere.
    bool m_peerInGame = false;
};
