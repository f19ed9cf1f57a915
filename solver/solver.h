#pragma once

#include "rules/level.h"
#include "rules/savedgame.h"
#include "rules/scoring.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

// A row the code breaker has played: the try as the game stored it, and its pegs.
struct PlayedRow
{
    int row = 0;
    Code attempt;
    Score score;
    bool operator==(const PlayedRow &) const = default;
};

// The rows a saved game holds: every row with a colour in its try or a peg, with the
// pegs of that row in any order.
std::vector<PlayedRow> playedRows(const SavedGame &game);

// Finds the codes of a level that fit the rows played so far and suggests the next try.
// Its own game at each level follows a plan made beforehand (solver/strategytree.inc, by
// StrategyPlanner); after tries of the player's own it searches. The search plans for a
// game of the plan's tries (six at most levels): a suggestion is taken only when every
// answer it can get still leaves the code findable in the tries that remain; among those
// it takes the try that tells most (the largest expected information), with a bonus for a
// try that may itself be the code. At the default level a try may be any code; at the
// others it is always a code that fits the rows, as a player of the board game tries.
class Solver
{
public:
    static constexpr int kCodes = 4096;
    static constexpr int kPlannedTries = 6;
    // A try that may itself be the code gets this much, divided by the codes left.
    static constexpr double kCandidateBonus = 1.5;

    Solver();
    ~Solver();

    // The code of index 0 to 4095, and back; -1 for anything that is no full colour code.
    static Code codeAt(int index);
    static int indexOf(const Code &code);
    // The codes of a level, by index in increasing order.
    static std::vector<int> codes(const Level &level = {});
    // The tries the solver plans a game of the level for: six, or more where its tries
    // cannot find every code in six (eight colours that do not repeat: after a first try
    // without pegs, the 24 orders of the other four colours need six tries that fit).
    static int plannedTries(const Level &level = {});

    // The answer the solver works with for a try and a code: reds * 5 + whites.
    int answer(int attempt, int code) const;

    // The codes of the level that fit every row, scored by the game's own scoring.
    std::vector<int> fitting(const std::vector<PlayedRow> &rows, const Level &level = {}) const;
    // The first row (its number) after which no code of the level fits; nothing while
    // some code fits.
    std::optional<int> firstImpossibleRow(const std::vector<PlayedRow> &rows, const Level &level = {}) const;
    // The suggested next try, a code of the level; the opening try for no rows. Needs a
    // code that fits.
    Code suggest(const std::vector<PlayedRow> &rows, const Level &level = {}) const;
    // The suggestion for the codes left after `played` tries, computed afresh.
    int search(const std::vector<int> &candidates, int played, const Level &level = {}) const;
    // The plan's try after these rows of the solver's own game at the level; nothing for
    // rows it does not play, and where one or two codes are left.
    std::optional<Code> planned(const std::vector<PlayedRow> &rows, const Level &level = {}) const;

    // The default level's opening try.
    static Code openingTry();

private:
    struct Table;
    std::unique_ptr<Table> m_table;
};
