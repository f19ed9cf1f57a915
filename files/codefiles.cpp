/*
 * Turns a Code into the bytes of the code file and back, leaving bounded reading and whole-file
 * replacement to WorkingFiles.
 */
#include "files/codefiles.h"

#include "files/workingfiles.h"
#include "rules/codefile.h"
#include "rules/gameerror.h"

#include <QCoreApplication>

Code readCodeFile(const WorkingFiles &files)
{
    // Bytes past kCodeFileSize are ignored, not refused; a shorter file reaches decodeCodeFile
    // short.
    return decodeCodeFile(files.readStart(QString::fromLatin1(kCodeFile), kCodeFileSize));
}

void writeCodeFile(const WorkingFiles &files, const Code &code)
{
    try {
        files.writeWhole({{QString::fromLatin1(kCodeFile), encodeCodeFile(code)}});
    } catch (const GameError &e) {
        throw GameError(QCoreApplication::translate("Files", "Het bestand \"code\" kon niet worden geschreven: %1")
                            .arg(e.message()));
    }
}
