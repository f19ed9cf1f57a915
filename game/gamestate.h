#pragma once

#include "game/seat.h"
#include "rules/code.h"
#include "rules/level.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// Everything the board shows and the rules' steps use.
struct GameState
{
    // The try counter: the number of the row the next try goes to, as the text the
    // player could edit. CurrentTry is its value as the commands last read it.
    QString tryCounter = QStringLiteral("1");
    int CurrentTry = 1;
    RowCodes TryCodes = emptyRows();
    PegLine ScorePegs = emptyPegs();
    // Entry 0: the tag of the guess cell clicked last (0: none); entries 1 to 48: the
    // colour index that the next click on that cell applies.
    std::array<int, kRows * kColumns + 1> CellColors = firstColors();
    Code HiddenCode;
    // The letter each guess cell shows, by tag; '-' (black) when empty.
    std::array<char, kRows * kColumns + 1> shownLetters = emptyLetters();
    // Which row labels stand out as the current row.
    std::array<bool, kRows + 1> highlightedRows = firstRowHighlighted();
    QByteArray codeLine = kEmptyCodeLine;
    // Who plays the other side, with the four marks of the menus.
    Seat seat;
    bool pasteWithAdding = true; // "Plakken met toevoegen"
    bool listening = false;      // "Luisteren"
    // The history changed since the last save, load or clear ("Opslaan" is enabled).
    bool historyChanged = false;
    // The game-over panel, with the code it shows, and in a match the points the round
    // gave the other player.
    std::optional<Code> panelCode;
    std::optional<int> panelPoints;
    // A match of rounds with the peer is on: the round's end does not close the
    // program, a hidden code received makes this copy the breaker, and there is no tip.
    bool matchOn = false;
    // The game against the computer in hand: the level its code is of, which the tip
    // keeps to, and the code it plays where another copy can play it again: that of a
    // game number (0: none), or the code of the day of a date (a null date: none).
    Level level;
    int gameNumber = 0;
    QDate day;
    // The level the tip keeps to: a game over the network is the default level's.
    Level levelInPlay() const { return seat.computer() ? level : Level{}; }
    // The computer breaks the player's code: the code the player chose, whether the
    // player gives the pegs of its tries, the row whose pegs the game waits for (0: none),
    // and whether the computer's next try is due.
    Code chosenCode;
    bool selfScoring = false;
    int rowAwaitingPegs = 0;
    bool solverToPlay = false;
    // What the window's line beside the board says of the last step, if anything.
    enum class Notice {
        None,
        NoHiddenCode, // a try was scored before any code was there to score it against
        NotACode,     // a try was added that is no "!" and four colour letters
        GameOver,     // a try came after the game's end and was refused
        NotYourTurn,  // a try of the player's while the computer breaks the player's code
    };
    Notice notice = Notice::None;
    // Nobody plays the other side and no code is hidden: the window says how to start.
    bool awaitsAnOpponent() const
    {
        return seat.opponent() == Seat::Opponent::Nobody && !seat.codeMaker() && HiddenCode.isEmpty();
    }
    bool operator==(const GameState &) const = default;

    static RowCodes emptyRows()
    {
        RowCodes rows;
        rows.fill(kEmptyCode);
        return rows;
    }
    static PegLine emptyPegs()
    {
        PegLine pegs;
        pegs.fill('-');
        return pegs;
    }
    static std::array<int, kRows * kColumns + 1> firstColors()
    {
        std::array<int, kRows * kColumns + 1> colors;
        colors.fill(1);
        colors[0] = 0;
        return colors;
    }
    static std::array<char, kRows * kColumns + 1> emptyLetters()
    {
        std::array<char, kRows * kColumns + 1> letters;
        letters.fill('-');
        return letters;
    }
    static std::array<bool, kRows + 1> firstRowHighlighted()
    {
        std::array<bool, kRows + 1> rows{};
        rows[1] = true;
        return rows;
    }
};
