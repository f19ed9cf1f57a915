#pragma once

#include "rules/code.h"
#include "rules/gameresult.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <variant>

// The games against the computer of one level, or those of the code of the day.
struct Tally
{
    int won = 0;
    int lost = 0;
    int wonWithoutTip = 0;
    std::array<int, kRows + 1> winsByTries{}; // entries 1 to 12: wins in that many tries
    // The wins whose time the clock gave (the wins counted before there was a clock have
    // none), their seconds together, and the fewest seconds of one.
    int timedWins = 0;
    int winSeconds = 0;
    int fastestSeconds = 0;
    bool operator==(const Tally &) const = default;

    qint64 played() const { return qint64(won) + lost; }
    // The fewest tries of a win, and their average; nothing before the first win.
    std::optional<int> bestTries() const;
    std::optional<double> averageTries() const;
    // The shortest time of a win and the average, in seconds; nothing before a timed win.
    std::optional<int> bestTime() const;
    std::optional<double> averageTime() const;
};

// A game or a match counted, as the store takes it.
using Counted = std::variant<FinishedGame, MatchResult>;

// The results of the finished games of this user on this computer.
struct Results
{
    // No figure goes past this: the sums of figures stay far inside an int.
    static constexpr int kMaxFigure = 100'000'000;

    // Against the computer, each level apart, in the order of kLevels.
    std::array<Tally, kLevels.size()> levels{};
    // The code of the day, always of the default level: the first game of each date, and
    // that date (yyyymmdd; 0 before the first). A later game of the same date's code, which
    // the player has seen, counts nowhere.
    Tally day;
    int lastDay = 0;
    // Over the network.
    int breakerWon = 0;
    int breakerLost = 0;
    int makerWon = 0;
    int makerLost = 0;
    // Matches of rounds with another player.
    int matchesWon = 0;
    int matchesLost = 0;
    int matchesDrawn = 0;
    int matchesBrokenOff = 0;
    // The codes of the player's that the computer broke: entries 1 to 12, the games it
    // broke one in that many tries.
    std::array<int, kRows + 1> computerBroke{};
    bool operator==(const Results &) const = default;

    void add(const FinishedGame &game);
    // A game without a level, clock or day of its own: at the default level.
    void add(GameResult result, int tries, bool tip) { add(FinishedGame{result, tries, tip, {}, {}, {}}); }
    void addMatch(MatchResult result);
    void count(const Counted &counted);

    // The default level's, the game of the computer before there were levels.
    const Tally &level(const Level &level = {}) const;
    qint64 matchesPlayed() const;
    qint64 computerBrokeGames() const;
    // The computer's average tries; nothing before its first.
    std::optional<double> computerBrokeAverage() const;

    // The file: "Kodarix statistieken 2", then one "name value..." line per figure. A file
    // of the first version ("Kodarix statistieken 1", the figures of one level, the
    // network's and nothing else) is read too.
    QByteArray encode() const;
    // Nothing for a file that is not one, or whose figures disagree.
    static std::optional<Results> decode(const QByteArray &bytes);
    // Whether the bytes begin as a file of the first version.
    static bool isFirstVersion(const QByteArray &bytes);
    // Adds another's figures to these, the later of the two days the last; false, and
    // nothing changed, where a figure would pass its bound.
    bool addAll(const Results &other);
};

// Where the results are kept, away from the window: every call returns at once and
// answers, when it has one, with a signal. A game counted is kept until the store has
// taken it. Nothing of it stops the game: what goes wrong is told as a sentence for the
// player, each kind once until things go right again.
class ResultStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void add(const FinishedGame &game) = 0;
    // A game without a level, clock or day of its own.
    void add(GameResult result, int tries, bool tip) { add(FinishedGame{result, tries, tip, {}, {}, {}}); }
    virtual void addMatch(MatchResult result) = 0;
    // Asks for the figures: figuresRead answers.
    virtual void read() = 0;
    // Starts counting again from zero: cleared answers.
    virtual void clear() = 0;

signals:
    // The figures, the games counted but not yet stored among them; problem is empty
    // when there was none.
    void figuresRead(const Results &results, const QString &problem);
    void cleared(const QString &problem);
    // What went wrong with a game counted meanwhile.
    void problem(const QString &text);
};
