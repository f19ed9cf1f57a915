#pragma once

#include <QString>

// Text that came from the network (a chat line, a name, a copy's name on the LAN), before
// it is shown: which of its characters could break a line, hide text or turn it around.
enum class NetworkCharacter {
    Plain,     // shown as it is
    LineBreak, // a line or paragraph end of any kind: CR, LF, VT, FF, NEL, U+2028, U+2029
    Control,   // any other control character, C0 and C1 and DEL
    Direction  // an explicit embedding, override or isolate, or its end
};

NetworkCharacter networkCharacter(char16_t c);

// The text with every line break a space and every other character that is not plain
// left out: for a line of its own, such as a chat message.
QString flattenedNetworkText(const QString &text);
