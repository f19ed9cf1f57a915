// Scoring a try, ending the game, and the roles of "Spelen" and "Tegenspeler".
#include "window/tform19.h"

#include "window/cells.h"

void TForm19::Compare1Click()
{
    m_model.compare();
}

void TForm19::Frame231Button1Click()
{
    m_model.hidePanel();
}

void TForm19::CodeMaker1Click()
{
    m_model.codeMakerClick();
}

void TForm19::CodeBreaker1Click()
{
    m_model.codeBreakerClick();
}

void TForm19::Computer1Click()
{
    m_model.computerClick();
}

void TForm19::NewComputerGame1Click()
{
    m_model.newComputerGame();
    Edit1->setFocus();
}
