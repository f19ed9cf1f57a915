#include "history/newcode.h"

#include "files/workingfiles.h"
#include "rules/codefile.h"
#include "rules/gameerror.h"

#include <QCoreApplication>
#include <QRandomGenerator>

Code randomCode()
{
    Code code;
    // bounded() excludes its limit, so adding 1 gives 1 to kColorCount. Each draw is independent,
    // so a colour can repeat.
    for (int i = 0; i < kCodeLength; ++i)
        code.append(colorLetter(QRandomGenerator::system()->bounded(kColorCount) + 1));
    return code;
}

void writeCodeFile(const WorkingFiles &files, const Code &code)
{
    try {
        files.writeWhole({{QString::fromLatin1(kCodeFile), encodeCodeFile(code)}});
    } catch (const GameError &e) {
        // Rethrown as the same type, with the file named in front of the original message.
        throw GameError(QCoreApplication::translate("Files", "Het bestand \"code\" kon niet worden geschreven: %1")
                            .arg(e.message()));
    }
}
