// Scoring a try, ending the game, and the roles of "Spelen" and "Tegenspeler".
#include "desktop/dialogs.h"
#include "window/tform19.h"

#include "window/cells.h"

void TForm19::Compare1Click()
{
    perform(m_game.compare());
}

void TForm19::Frame231Button1Click()
{
    perform(m_game.hidePanel());
}

void TForm19::CodeMaker1Click()
{
    perform(m_game.codeMakerClick());
}

void TForm19::CodeBreaker1Click()
{
    perform(m_game.codeBreakerClick());
}

void TForm19::Computer1Click()
{
    perform(m_game.computerClick());
}

void TForm19::NewComputerGame1Click()
{
    // A game alone leaves the other player waiting: asked first.
    if (m_game.state().seat.peerPresent()
        && !m_services.dialogs.yesNo(tr("Er is een tegenspeler verbonden. Toch een spel tegen de computer "
                                        "beginnen? Zijn pogingen tellen daarin niet mee.")))
        return;
    // The new code first: when it cannot be written, nothing has changed.
    m_match.codeFile().makeNew();
    perform(m_game.newComputerGame());
    Edit1->setFocus();
}
