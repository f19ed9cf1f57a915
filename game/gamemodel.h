#pragma once

#include "game/gamestate.h"
#include "rules/savedgame.h"

#include <QObject>

#include <optional>

class Dialogs;
enum class Outcome;
class PeerLink;
class ResultStore;
class Sound;
class WorkingFiles;

// The game: the board's state and the rules' steps, without widgets. The window calls a
// step for each command and paints the state whenever changed() or showNow() says so.
class GameModel : public QObject
{
    Q_OBJECT

public:
    GameModel(Dialogs &dialogs, Sound &sound, WorkingFiles &files, PeerLink &link, ResultStore &results,
              QObject *parent = nullptr);

    const GameState &state() const { return m_state; }

    // The try counter's value; throws GameError "'x' is not a valid integer value".
    int readTryCounter() const;
    // The hidden code of the "code" file; throws IoError or GameError.
    Code ReadCodeFile() const;

    // Start-up, first activation and "Alles Wissen".
    void create();
    void activate();
    void clearAll();

    // Entering.
    void setCodeLine(const QByteArray &line) { m_state.codeLine = line; }
    void setTryCounter(const QString &text);
    void addTry();
    // "Plakken": the code line holds what was pasted.
    void pasted();
    void togglePasteWithAdding();
    void clearTry();

    // Composing: a left click on a guess cell, given the clipboard text. The new code
    // line, which also belongs on the clipboard; nothing when the cell is not on the
    // current row.
    std::optional<QByteArray> composeClick(int tag, const QByteArray &clipboard);
    // "Tip": whether this copy breaks a code now, in a game not yet over; then the tip
    // shows a code in the current row and the code line as four clicks would compose
    // it, adding, sending and scoring nothing. The new code line, which also belongs on
    // the clipboard; nothing when there is no row to show it in.
    bool tipAvailable() const;
    std::optional<QByteArray> showTip(const Code &code);
    // Pegs by hand: a click on score cell Edit51 to Edit98.
    void scoreCellClick(int number);

    // Scoring and roles.
    void compare();
    void hidePanel();
    void codeMakerClick();
    void codeBreakerClick();
    void computerClick();
    // "Nieuw spel tegen de computer": a new random code in the "code" file, an empty
    // board and the marks of play against the computer. Throws GameError when the file
    // cannot be written; nothing has changed then.
    void newComputerGame();

    // The peer link.
    void peerConnected();
    // The connection to the peer has ended.
    void peerLeft();
    void receiveLine(const QByteArray &line);
    void setListening(bool listening);

    // Saved games.
    SavedGame savedGame() const;
    void markSaved();
    // Rebuilds the game from a save, sending nothing to the peer. Whatever it needs is
    // read first: when that fails (IoError, GameError) nothing has changed.
    void load(const SavedGame &game);

signals:
    // The state changed; the window paints it when it next gets to it.
    void changed();
    // The state must be on screen now, before a sound or a message.
    void showNow();
    // The code maker lost: the program closes.
    void closeRequested();

private:
    // A position to start from, set whole; no command of the program does this. The
    // tests and the peer link's benchmark reach it through their own door
    // (tests/support/startingposition.h).
    friend struct StartingPosition;
    void setState(const GameState &state);

    // Marks the current row and tells the view.
    void notifyChanged();
    enum class Sending { ToPeer, Nothing };

    // "Toevoegen": the code line goes to the row the counter names.
    void addRow(Sending sending);
    // Scores the row the counter names; the code maker's reference is makerCode when
    // given, else the "code" file.
    void scoreRow(const std::optional<Code> &makerCode);
    // A game that the outcome ends is counted, once; the store tells the player of any
    // trouble itself.
    void count(Outcome outcome, int row);
    // A new game begins: nothing of it is counted yet, and no tip taken.
    void beginGame();
    // A new round from the peer or for it: the old game's tries would score its first
    // try as that game's end, so the board is cleared as "Alles Wissen" clears it.
    void beginRound();
    bool boardHoldsTries() const;
    // The counter's value; nothing when its text is no number.
    std::optional<int> tryCounterValue() const;
    void clearBoard();
    void setCounter(int value);
    void setCounterText(const QString &text);
    void clearRowColors();
    void highlight(int row, bool on);
    void show();

    Dialogs &m_dialogs;
    Sound &m_sound;
    WorkingFiles &m_files;
    PeerLink &m_link;
    ResultStore &m_results;
    GameState m_state;
    // The game in hand has ended (and was counted, unless it was loaded so).
    bool m_ended = false;
    bool m_tipTaken = false;
    // "Laden" plays the saved rows again: nothing of it is counted.
    bool m_replaying = false;
    // A peer is connected now; one was, at some moment of the game in hand. Without one
    // a game is no network game and counts nowhere.
    bool m_peerPresent = false;
    bool m_peerInGame = false;
};
