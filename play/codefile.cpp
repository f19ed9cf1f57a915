/*
 * Reads and writes the code through the working files at each call, keeping no copy here.
 */
#include "play/codefile.h"

#include "files/codefiles.h"
#include "rules/codefile.h"

Code CodeFile::hiddenCode() const
{
    return readCodeFile(m_files);
}

void CodeFile::makeNew() const
{
    writeCodeFile(m_files, randomCode());
}

void CodeFile::makeNew(const Code &code) const
{
    writeCodeFile(m_files, code);
}
