// Saving, loading and closing: the game history on disk and the question at closing.
#include "desktop/dialogs.h"
#include "peer/peerlink.h"
#include "savedgames/savedgamefiles.h"
#include "window/tform19.h"

#include <QCoreApplication>

#include <algorithm>

void TForm19::Save1Click()
{
    writeSavedGame(m_services.files, m_game.savedGame());
    perform(m_game.markSaved());
}

void TForm19::Load1Click()
{
    // While a save of another copy settles, the window goes on; "La&den" waits greyed.
    m_loadSince.start();
    loadOnceSettled();
}

void TForm19::loadOnceSettled()
{
    // Both files are read and checked first: a failure leaves the game in hand as it is.
    Load1->setEnabled(true);
    const SavedGameLook look = lookAtSavedGame(m_services.files, m_loadSince);
    if (look.game) {
        loadAndClearTheClock(*look.game);
        return;
    }
    Load1->setEnabled(false);
    m_loadLater->start(look.waitMs);
}

void TForm19::loadGame(const SavedGame &game)
{
    command([this, game] { loadAndClearTheClock(game); });
}

void TForm19::loadAndClearTheClock(const SavedGame &game)
{
    Effects effects = m_game.load(game);
    // How long the saved game had been played, nobody knows; a load that failed changed
    // nothing.
    if (std::none_of(effects.begin(), effects.end(),
                     [](const Effect &effect) { return std::holds_alternative<effect::Failed>(effect); })) {
        m_clock.clear();
        showClock();
    }
    perform(std::move(effects));
}

bool TForm19::FormCloseQuery()
{
    if (!m_game.state().historyChanged)
        return true;
    switch (m_services.dialogs.question(tr("Console geschiedenis is veranderd.\nWil je de gegevens opslaan?"),
                                        QPoint(200, 200))) {
    case Dialogs::Answer::Yes:
        Save1Click(); // a failed save throws, and the window stays open
        return true;
    case Dialogs::Answer::No:
        return true;
    case Dialogs::Answer::Cancel:
        return false;
    }
    return false;
}

void TForm19::Exit1Click()
{
    disconnectClient();
    m_services.link.stopListening();
    close();
}
