#pragma once

// The four marks of the menus that say which side this copy plays: the seat keeps them,
// the rules' outcome reads them and the saved game keeps them.
struct ModeMarks
{
    bool codeMaker = false;   // "Codemaker/ Zend Nieuw Spel"
    bool codeBreaker = false; // "Codebreker"
    bool computer = false;    // "Computer"
    bool automatic = true;    // "Auto": a try is scored as it is added
    bool operator==(const ModeMarks &) const = default;
};
