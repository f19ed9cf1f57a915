// Entering a try: "Toevoegen", its shortcuts, "Plakken" and clearing the current row.
#include "window/cells.h"
#include "window/tform19.h"

void TForm19::Clear1Click()
{
    const bool timed = m_clock.isRunning();
    perform(m_game.clearAll());
    // Against the same code: a game under way keeps its clock.
    if (m_game.state().seat.computer())
        clockForTheGame(timed);
}

void TForm19::Button1Click()
{
    // The pegs the player gave the computer's try, or a try of the player's own.
    perform(m_game.state().rowAwaitingPegs ? m_game.confirmScore() : m_game.addTry());
    // The next try is typed where this one came from, however "Toevoegen" was pressed.
    Edit1->setFocus();
}

void TForm19::Edit2Change()
{
    perform(m_game.setTryCounter(Edit2->text()));
}

void TForm19::Edit3MouseDown(Qt::MouseButton button)
{
    // Presses on the board and on its cells both come here, so the right button adds the try
    // anywhere there.
    if (button == Qt::RightButton)
        Button1Click();
}

void TForm19::Button3Click()
{
    Edit1->clear();
    Edit1->setFocus();
    Edit1->pasteWithinBound();
    perform(m_game.pasted());
}

void TForm19::Pastewithadding1Click()
{
    perform(m_game.togglePasteWithAdding());
}

void TForm19::ClearTry1Click()
{
    perform(m_game.clearTry());
}
