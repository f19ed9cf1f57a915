#pragma once

#include "rules/code.h"
#include "rules/gameresult.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

// The results of the finished games of this user on this computer.
struct Results
{
    // No figure goes past this: the sums of figures stay far inside an int.
    static constexpr int kMaxFigure = 100'000'000;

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

    qint64 computerPlayed() const { return qint64(computerWon) + computerLost; }
    // The fewest tries of a win against the computer, and their average; nothing
    // before the first win.
    std::optional<int> bestTries() const;
    std::optional<double> averageTries() const;

    // The file: "Kodarix statistieken 1", then one "name value..." line per figure.
    QByteArray encode() const;
    // Nothing for a file that is not one, or whose figures disagree.
    static std::optional<Results> decode(const QByteArray &bytes);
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

    // tries: the row that ended the game; tip: whether a tip was taken in it.
    virtual void add(GameResult result, int tries, bool tip) = 0;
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
