#pragma once

// The game's modes, the check marks of its menus: the model, the rules' outcome and the
// saved game (which keeps the first four) share them.
struct ModeMarks
{
    bool codeMaker = false;       // "Codemaker/ Zend Nieuw Spel"
    bool codeBreaker = false;     // "Codebreker"
    bool computer = false;        // "Computer"
    bool automatic = true;        // "Auto": a try is scored as it is added
    bool pasteWithAdding = true;  // "Plakken met toevoegen"
    bool listening = false;       // "Luisteren"
    bool operator==(const ModeMarks &) const = default;
};
