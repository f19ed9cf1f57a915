#pragma once

#include "game/gamestate.h"
#include "rules/gameresult.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

// What a rule step asks to happen, in the order it is to happen once the step has
// returned. The window runs the effects one after another; after the last one it shows
// the game as the step left it.
namespace effect {

// The board as it stood at this point of the step, on screen before the next effect.
struct Show
{
    std::shared_ptr<const GameState> board;
};

enum class Clip { GameOver, VideoG2, Video };

// A clip, which stops the one still playing. While a clip that waits plays, nothing
// after it runs: the next effect, and the next input, wait for its end.
struct Play
{
    Clip clip = Clip::Video;
    bool waits = false;
};

struct Beep
{
};

// A message in a box; what comes after waits until the player has closed it.
struct Tell
{
    QString text;
};

// The line that waits to be sent to the peer: a try or a hidden code, in place of one
// still waiting.
struct Send
{
    QByteArray line;
};

// No line waits to be sent, and the last one's text is gone.
struct ResetPending
{
};

// A finished game for the statistics, without its time: that is the window's clock's.
struct Count
{
    FinishedGame game;
};

// In a match, a round begins: this copy made its code, or received it.
struct RoundBegins
{
    bool madeHere = false;
};

// In a match, a round has ended: the points it gave its code maker, this copy or the
// other one.
struct RoundEnded
{
    bool madeHere = false;
    int points = 0;
};

// A finished match for the statistics.
struct CountMatch
{
    MatchResult result = MatchResult::BrokenOff;
};

// A code line composed on the board, as four clicks or the tip compose it: it goes on
// the clipboard.
struct Composed
{
    QByteArray line;
};

// The step stopped here: the reason, as the player reads it.
struct Failed
{
    QString reason;
};

// Something for the log, not for the player: a peer's line that was not applied.
struct Log
{
    QString text;
};

// Ask the window to close, as its close button does.
struct Close
{
};

} // namespace effect

using Effect = std::variant<effect::Show, effect::Play, effect::Beep, effect::Tell, effect::Send,
                            effect::ResetPending, effect::Count, effect::RoundBegins, effect::RoundEnded,
                            effect::CountMatch, effect::Composed, effect::Failed, effect::Log, effect::Close>;
using Effects = std::vector<Effect>;
