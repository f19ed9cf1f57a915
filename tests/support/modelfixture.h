#pragma once

#include "files/codefiles.h"
#include "files/workingfiles.h"
#include "game/codesource.h"
#include "game/game.h"

#include <QTemporaryDir>

// The game without a window, in a temporary working folder whose "code" file is the code
// maker's.
struct ModelFixture
{
    struct CodeFileOfTheFolder : CodeSource
    {
        explicit CodeFileOfTheFolder(const WorkingFiles &folder) : files(folder) {}
        Code hiddenCode() const override { return readCodeFile(files); }
        const WorkingFiles &files;
    };

    QTemporaryDir dir;
    WorkingFiles files{dir.path()};
    CodeFileOfTheFolder codeFile{files};
    Game game{codeFile};
};
