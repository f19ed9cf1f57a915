// The game's saved games: what is saved, and a saved game played again.
#include "game/codesource.h"
#include "game/game.h"

#include <QScopedValueRollback>

SavedGame Game::savedGame() const
{
    return {m_state.ScorePegs, m_state.seat.marks(), m_state.TryCodes};
}

Effects Game::markSaved()
{
    return step([&] { m_state.historyChanged = false; });
}

Effects Game::load(const SavedGame &game)
{
    return step([&] {
        // Everything the load needs is read before the game in hand changes: the code
        // maker's "code" file, when the last played row is scored again.
        const int last = lastPlayedRow(game.codes);
        std::optional<Code> makerCode;
        if (game.modes.automatic && game.modes.codeMaker && last > 0)
            makerCode = m_codeFile.hiddenCode();

        const QScopedValueRollback replaying(m_replaying, true);
        m_state.seat.setAutomatic(false);
        clearEverything();
        // A saved game does not say which level its code is of: any code may be.
        setComputerGame({}, 0, {});
        // A game saved when it was over stays over: it is never counted.
        bool won = false;
        for (int row = 1; row <= kRows; ++row) {
            int reds = 0;
            for (int column = 1; column <= kColumns; ++column)
                reds += game.pegs[size_t(pegIndex(row, column))] == 'r';
            won = won || reds == kColumns;
        }
        m_ended = won || last == kRows;

        // The marks are set directly: no role command runs, nothing is read or sent.
        ModeMarks marks = game.modes;
        marks.automatic = false;
        m_state.seat.restore(marks);
        m_state.ScorePegs = game.pegs;
        m_state.TryCodes = game.codes;

        // Each row is added again as "Toevoegen" adds it, which paints it as it was
        // entered; the rows were played before, so none goes to the peer, and a line
        // pending before the load stays as it was.
        for (int row = 1; row <= kRows; ++row) {
            m_state.codeLine = "!" + game.codes[row];
            setCounter(row);
            addRow(Sending::Nothing);
        }

        if (last > 0)
            setCounter(last);
        m_state.historyChanged = false;

        m_state.seat.setAutomatic(game.modes.automatic);
        // Its rows have told the player something of the code.
        if (last > 0 && m_state.seat.computer())
            markCodePlayed();
        if (last == 0) {
            // A saved game without tries resumes on row 1; there is no try to score.
            m_state.CurrentTry = 1;
            setCounter(1);
            return;
        }
        if (game.modes.automatic)
            scoreRow(makerCode);
        m_state.historyChanged = false;

        m_state.CurrentTry = readTryCounter() + 1;
        setCounter(m_state.CurrentTry);
        if (m_state.tryCounter == QStringLiteral("13"))
            setCounterText(QStringLiteral("12")); // a full board: CurrentTry stays 13
    });
}
