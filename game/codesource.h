#pragma once

#include "rules/code.h"

// Where the code maker's hidden code comes from, given to the game: the "code" file,
// read anew at every scoring while this copy holds the code.
class CodeSource
{
public:
    virtual ~CodeSource() = default;
    // Throws IoError or GameError with the player's message.
    virtual Code hiddenCode() const = 0;
};
