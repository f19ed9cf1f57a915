#pragma once

#include "rules/code.h"

#include <QByteArray>

// The lines the game's two copies send each other, each ended by CR LF on the wire. The
// code breaker sends each try as its code line stands ("!grby", also when shortened by
// hand); the code maker sends the hidden code ("grby"). To the code maker a line that
// starts with '!' is a try; anything else is a new hidden code, of which the first four
// characters count. An empty line carries nothing.
namespace GameWire {

QByteArray tryLine(const QByteArray &codeLine);
QByteArray hiddenCodeLine(const Code &code);

struct Received
{
    enum class Kind { Nothing, Try, HiddenCode };
    Kind kind = Kind::Nothing;
    QByteArray text; // a try: the code line as sent; a hidden code: the code
    bool operator==(const Received &) const = default;
};
// What a received line is to a copy that is, or is not, the code maker.
Received read(const QByteArray &line, bool codeMaker);

} // namespace GameWire
