// Roles and modes: the check marks of "Spelen" and "Tegenspeler".
#include "game/codefile.h"
#include "game/tform19.h"
#include "platform/dialogs.h"

#include <QAction>

// Only the code maker mark stays on afterwards; the code from the file goes into pendingLine
// before the message appears.
void TForm19::CodeMaker1Click()
{
    CodeMaker1->setChecked(true);
    CodeBreaker1->setChecked(false);
    const Code code = ReadCodeFile();
    pendingLine.set(code);
    Computer1->setChecked(false);
    m_services.dialogs.message(QStringLiteral("Spel Verzonden..."));
}

void TForm19::CodeBreaker1Click()
{
    CodeMaker1->setChecked(false);
    CodeBreaker1->setChecked(true);
}

// Switching off leaves CodeBreaker1 as it stands; switching on marks both roles at once, which
// neither role command does.
void TForm19::Computer1Click()
{
    if (Computer1->isChecked()) {
        Computer1->setChecked(false);
        CodeMaker1->setChecked(false);
    } else {
        Computer1->setChecked(true);
        CodeMaker1->setChecked(true);
        CodeBreaker1->setChecked(true);
    }
}
