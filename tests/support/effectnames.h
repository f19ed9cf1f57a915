/*
 * Turns the effects of a step into a list of strings, one for each effect and in the same order,
 * so that a test can compare a whole step with a plain string list. Each effect is visited by one
 * lambda that picks the text by the effect's type and adds the fields that matter to a test. No
 * effects give an empty list.
 */
#pragma once

#include "game/effects.h"
#include "resultnames.h"

#include <QStringList>

#include <type_traits>

// The effects of a step as the tests compare them: "show", "play video waits",
// "play gameover", "beep", "tell TEXT", "send LINE", "reset pending",
// "count BreakerWon 5 tip", "round made here", "round ended there 5", "count match 0",
// "composed LINE", "failed REASON", "log TEXT", "close".
inline QStringList effectNames(const Effects &effects)
{
    // Indexed by the number of the clip, so the order here must follow that of the clip's
    // enumeration: a clip of value 1 that waits gives "play videog2 waits".
    static const char *const clips[] = {"gameover", "videog2", "video"};
    QStringList names;
    for (const Effect &effect : effects) {
        // std::visit needs one return type for every alternative, hence the QString stated on the
        // lambda.
        names << std::visit(
            [](const auto &e) -> QString {
                using E = std::decay_t<decltype(e)>;
                // The decay takes off the const and the reference of e; without it no comparison
                // would match and every effect would come out as "close". Branches not taken are
                // discarded for each type, so a field need only exist in the type that its branch
                // names.
                if constexpr (std::is_same_v<E, effect::Show>)
                    return QStringLiteral("show");
                else if constexpr (std::is_same_v<E, effect::Play>)
                    return QStringLiteral("play %1%2").arg(QLatin1String(clips[int(e.clip)]),
                                                          e.waits ? QStringLiteral(" waits") : QString());
                else if constexpr (std::is_same_v<E, effect::Beep>)
                    return QStringLiteral("beep");
                else if constexpr (std::is_same_v<E, effect::Tell>)
                    return QStringLiteral("tell ") + e.text;
                else if constexpr (std::is_same_v<E, effect::Send>)
                    return QStringLiteral("send ") + QString::fromLatin1(e.line);
                else if constexpr (std::is_same_v<E, effect::ResetPending>)
                    return QStringLiteral("reset pending");
                else if constexpr (std::is_same_v<E, effect::Count>)
                    return QStringLiteral("count %1 %2%3")
                        .arg(gameResultName(e.game.result))
                        .arg(e.game.tries)
                        .arg(e.game.tip ? QStringLiteral(" tip") : QString());
                else if constexpr (std::is_same_v<E, effect::RoundBegins>)
                    return e.madeHere ? QStringLiteral("round made here") : QStringLiteral("round made there");
                else if constexpr (std::is_same_v<E, effect::RoundEnded>)
                    return QStringLiteral("round ended %1 %2").arg(e.madeHere ? "here" : "there").arg(e.points);
                else if constexpr (std::is_same_v<E, effect::CountMatch>)
                    return QStringLiteral("count match %1").arg(int(e.result));
                else if constexpr (std::is_same_v<E, effect::Composed>)
                    return QStringLiteral("composed ") + QString::fromLatin1(e.line);
                else if constexpr (std::is_same_v<E, effect::Failed>)
                    return QStringLiteral("failed ") + e.reason;
                else if constexpr (std::is_same_v<E, effect::Log>)
                    return QStringLiteral("log ") + e.text;
                else
                    return QStringLiteral("close");
            },
            effect);
    }
    return names;
}
