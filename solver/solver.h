#pragma once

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

// Finds the codes that fit the rows played so far and suggests the next try. It plans
// for a game of at most six tries: a suggestion is taken only when every answer it can
// get still leaves the code findable in the tries that remain; among those it takes the
// try that tells most (the largest expected information), with a bonus for a try that
// may itself be the code.
class Solver
{
public:
    static constexpr int kCodes = 4096;
    static constexpr int kPlannedTries = 6;

    Solver();
    ~Solver();

    // The code of index 0 to 4095, and back; -1 for anything that is no full colour code.
    static Code codeAt(int index);
    static int indexOf(const Code &code);

    // The answer the solver works with for a try and a code: reds * 5 + whites.
    int answer(int attempt, int code) const;

    // The codes that fit every row, scored by the game's own scoring.
    std::vector<int> fitting(const std::vector<PlayedRow> &rows) const;
    // The first row (its number) after which no code fits; nothing while some code fits.
    std::optional<int> firstImpossibleRow(const std::vector<PlayedRow> &rows) const;
    // The suggested next try; the opening try for no rows. Needs a code that fits.
    Code suggest(const std::vector<PlayedRow> &rows) const;
    // The suggestion for the codes left after `played` tries, computed afresh.
    int search(const std::vector<int> &candidates, int played) const;

    static Code openingTry();

private:
    struct Table;
    std::unique_ptr<Table> m_table;
};
