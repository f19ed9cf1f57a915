#pragma once

#include "rules/code.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// How a finished game ended for this copy.
enum class GameResult { ComputerWon, ComputerLost, BreakerWon, BreakerLost, MakerWon, MakerLost };

// The results of the finished games of this user on this computer.
struct Results
{
    // Against the computer.
    int computerWon = 0;
    int computerLost = 0;
    int computerWonWithoutTip = 0;
    std::array<int, kRows + 1> winsByTries{}; // entries 1 to 12: wins in that many tries
    // Over the network.
    int breakerWon = 0;
    int breakerLost = 0;
    int makerWon = 0;
    int makerLost = 0;
    bool operator==(const Results &) const = default;

    // tries: the row that ended the game; tip: whether a tip was taken in it.
    void add(GameResult result, int tries, bool tip);

    int computerPlayed() const { return computerWon + computerLost; }
    // The fewest tries of a win against the computer, and their average; nothing
    // before the first win.
    std::optional<int> bestTries() const;
    std::optional<double> averageTries() const;

    // The file: "Kodarix statistieken 1", then one "name value..." line per figure.
    QByteArray encode() const;
    // Nothing for a file that is not one, or whose figures disagree.
    static std::optional<Results> decode(const QByteArray &bytes);
};

// Where the results are kept. Nothing of it stops the game: each call says what went
// wrong as a sentence for the player, or returns an empty one.
class ResultStore
{
public:
    virtual ~ResultStore() = default;
    virtual QString add(GameResult result, int tries, bool tip) = 0;
    virtual Results read(QString *problem) const = 0;
    virtual QString clear() = 0;
};
