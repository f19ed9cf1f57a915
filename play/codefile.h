#pragma once

#include "game/codesource.h"
#include "play/opponent.h"

class WorkingFiles;

// The computer as code maker: the "code" file of the working folder, whose code the
// code maker's tries are scored against, read anew at every scoring.
class CodeFile : public Opponent, public CodeSource
{
    Q_OBJECT

public:
    explicit CodeFile(const WorkingFiles &files) : m_files(files) {}

    Code hiddenCode() const override;
    // A new random code for a game against the computer, written whole or not at all,
    // never through a link. Throws GameError; the file is as it was then.
    void makeNew() const;
    // The same, with the code given: a numbered game's, or the code of the day.
    void makeNew(const Code &code) const;

private:
    const WorkingFiles &m_files;
};
