#include "game/game.h"

#include "game/codesource.h"
#include "rules/gameerror.h"
#include "rules/gamewire.h"
#include "rules/scoring.h"

#include <algorithm>

Game::Game(const CodeSource &codeFile) : m_codeFile(codeFile)
{
}

Effects Game::step(const std::function<void()> &change)
{
    m_effects.clear();
    m_state.notice = GameState::Notice::None;
    try {
        change();
    } catch (const GameError &e) {
        // What the step did before it failed stands, and its effects run first.
        add(effect::Failed{e.message()});
    }
    // Whatever is shown next, the current row stands out: the board is never shown
    // between a command's change of the counter and this mark.
    highlight(m_state.CurrentTry, true);
    return std::exchange(m_effects, {});
}

void Game::show()
{
    highlight(m_state.CurrentTry, true);
    add(effect::Show{std::make_shared<const GameState>(m_state)});
}

std::optional<int> Game::tryCounterValue() const
{
    bool ok = false;
    const int value = m_state.tryCounter.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int Game::readTryCounter() const
{
    const std::optional<int> value = tryCounterValue();
    if (!value)
        throw GameError(tr("'%1' is not a valid integer value").arg(m_state.tryCounter));
    return *value;
}

// The counter's text changes as the player's edits do: a "0" becomes "1", and every
// change takes the highlight off all rows until the board is next shown, with the current
// one marked.
void Game::setCounterText(const QString &text)
{
    if (text == m_state.tryCounter)
        return;
    m_state.tryCounter = text == QStringLiteral("0") ? QStringLiteral("1") : text;
    m_state.highlightedRows.fill(false);
}

void Game::setCounter(int value)
{
    setCounterText(QString::number(value));
}

Effects Game::setTryCounter(const QString &text)
{
    return step([&] { setCounterText(text); });
}

void Game::highlight(int row, bool on)
{
    if (isRow(row))
        m_state.highlightedRows[row] = on;
}

// The board of a new game: no pegs, no tries, every cell black, row 1 current.
void Game::clearBoard()
{
    m_state.ScorePegs = GameState::emptyPegs();
    m_state.shownLetters = GameState::emptyLetters();
    m_state.TryCodes = GameState::emptyRows();
    m_state.CurrentTry = 1;
}

Effects Game::create()
{
    return step([&] {
        add(effect::ResetPending{});
        m_state.CellColors = GameState::firstColors();
    });
}

Effects Game::activate()
{
    return step([&] { clearBoard(); });
}

void Game::beginGame()
{
    m_ended = false;
    m_tipTaken = false;
    m_peerInGame = m_state.seat.peerPresent();
}

bool Game::boardHoldsTries() const
{
    const auto &rows = m_state.TryCodes;
    const auto &pegs = m_state.ScorePegs;
    return m_state.CurrentTry != 1 || m_state.tryCounter != QStringLiteral("1")
        || std::any_of(rows.cbegin(), rows.cend(), [](const Code &row) { return row != kEmptyCode; })
        || std::any_of(pegs.cbegin(), pegs.cend(), [](char peg) { return peg != '-'; });
}

void Game::beginRound()
{
    if (boardHoldsTries())
        clearEverything();
    m_state.panelCode.reset();
    m_state.panelPoints.reset();
}

Effects Game::clearAll()
{
    return step([&] {
        m_state.seat.leaveSolver();
        clearEverything();
    });
}

void Game::clearEverything()
{
    beginGame();
    m_state.rowAwaitingPegs = 0;
    m_state.solverToPlay = false;
    clearBoard();
    setCounter(1);
    m_state.historyChanged = false;
    m_state.CellColors = GameState::firstColors();
    m_state.codeLine = kEmptyCodeLine;
}

Effects Game::addTry()
{
    return step([&] { addRow(Sending::ToPeer); });
}

bool Game::mayAddPlayersTry()
{
    // A game that an outcome has ended takes no more tries: its last row stays as it was
    // told, and a new code or game starts the next.
    if (m_ended && !m_replaying) {
        m_state.notice = GameState::Notice::GameOver;
        return false;
    }
    // The computer's tries alone go on the board it plays.
    if (m_state.seat.solverBreaks()) {
        m_state.notice = GameState::Notice::NotYourTurn;
        return false;
    }
    return true;
}

void Game::addRow(Sending sending)
{
    const QByteArray line = m_state.codeLine;
    if (sending == Sending::ToPeer && !mayAddPlayersTry())
        return;

    // The line leaves before the board is drawn; the code maker's own tries stay here.
    if (sending == Sending::ToPeer && m_state.seat.sendsTries())
        add(effect::Send{GameWire::tryLine(line)});

    m_state.CurrentTry = readTryCounter();
    setCounter(m_state.CurrentTry);

    // Storing and painting stop at the first failure: a position past the end of a short
    // code line, or a counter that names no row.
    if (m_state.CurrentTry == 0) {
        m_state.CurrentTry = 1;
        setCounter(1);
    }
    const int t = m_state.CurrentTry;
    if (!holdsCode(line))
        m_state.notice = GameState::Notice::NotACode;
    if (isRow(t)) {
        m_state.TryCodes[t] = makeCode(line.mid(1));
        for (int i = 2; i <= 5 && i <= line.size(); ++i) {
            const char letter = line.at(i - 1);
            if (isPaintLetter(letter))
                m_state.shownLetters[4 * (t - 1) + i - 1] = letter;
        }
    }

    highlight(t, false);
    if (t < kRows)
        highlight(t + 1, true);
    // The board shows the try before scoring may hold on a sound or a message.
    show();

    // The player gives the pegs of the computer's tries where it chose to.
    if (m_state.seat.solverBreaks() && m_state.selfScoring)
        m_state.rowAwaitingPegs = t;
    else if (m_state.seat.automatic())
        scoreRow(std::nullopt);

    m_state.historyChanged = true;
    m_state.CurrentTry = std::min(m_state.CurrentTry + 1, kRows);
    setCounter(m_state.CurrentTry);
    if (!m_state.seat.keepsTheTryInTheCodeLine())
        m_state.codeLine = kEmptyCodeLine;
}

Effects Game::pasted()
{
    return step([&] {
        // Nothing of the board changes for a try that is refused.
        if (!m_state.pasteWithAdding || !mayAddPlayersTry())
            return;
        const int n = readTryCounter();
        m_state.CurrentTry = n;
        const QByteArray kept = m_state.codeLine;
        clearTryRow();
        setCounter(n);
        m_state.codeLine = kept.left(5);
        addRow(Sending::ToPeer);
    });
}

Effects Game::togglePasteWithAdding()
{
    return step([&] { m_state.pasteWithAdding = !m_state.pasteWithAdding; });
}

Effects Game::clearTry()
{
    return step([&] { clearTryRow(); });
}

void Game::clearTryRow()
{
    const int n = readTryCounter();
    m_state.CurrentTry = n;
    if (isRow(n))
        m_state.TryCodes[n] = kEmptyCode;
    m_state.codeLine.clear();
    clearRowColors();
    m_state.historyChanged = true;
}

// The current row's guess and score cells go black and lose their pegs; a counter that
// names no row leaves the board as it is.
void Game::clearRowColors()
{
    const std::optional<int> n = tryCounterValue();
    if (!n || !isRow(*n))
        return;
    for (int column = 1; column <= kColumns; ++column) {
        m_state.shownLetters[4 * (*n - 1) + column] = '-';
        m_state.ScorePegs[pegIndex(*n, column)] = '-';
    }
}

Effects Game::composeClick(int tag, const QByteArray &clipboard)
{
    return step([&] {
        m_state.CellColors[0] = tag;
        const int t = m_state.CurrentTry;
        if (tag < 4 * t - 3 || tag > 4 * t)
            return;

        // A six-character clipboard text picks the colour of this one click.
        const bool fromClipboard = clipboard.size() == 6;
        const char letter = fromClipboard ? clipboard.at(5) : colorLetter(m_state.CellColors[tag]);

        // "!" and four positions; a line shortened by hand is filled up with empty ones.
        QByteArray newLine = m_state.codeLine.left(5);
        if (newLine.isEmpty())
            newLine = "!";
        while (newLine.size() < 5)
            newLine.append('-');

        newLine[tagColumn(tag)] = letter;
        // The row shows what "Toevoegen" would add: the whole line, not the clicked
        // place alone.
        for (int column = 1; column <= kColumns; ++column)
            if (isPaintLetter(newLine.at(column)))
                m_state.shownLetters[4 * (t - 1) + column] = newLine.at(column);
        m_state.shownLetters[tag] = letter;
        if (fromClipboard && isColorLetter(letter))
            m_state.CellColors[tag] = colorIndex(letter);
        m_state.CellColors[tag] = m_state.CellColors[tag] % kColorCount + 1;
        m_state.codeLine = newLine;
        add(effect::Composed{newLine});
    });
}

bool Game::tipAvailable() const
{
    // In a match the code maker could not know that a tip was taken.
    return (m_state.seat.computer() || m_state.seat.codeBreaker()) && !m_ended && !m_state.matchOn;
}

Effects Game::showTip(const Code &code)
{
    return step([&] {
        const int t = m_state.CurrentTry;
        if (!isRow(t) || code.size() != kColumns)
            return;
        QByteArray line = "!";
        for (int column = 1; column <= kColumns; ++column) {
            const int tag = 4 * (t - 1) + column;
            const char letter = code.at(column - 1);
            m_state.shownLetters[tag] = letter;
            // The next click on the cell goes on from the colour shown, as after a click.
            m_state.CellColors[tag] = colorIndex(letter) % kColorCount + 1;
            line += letter;
        }
        m_state.CellColors[0] = 4 * t;
        m_state.codeLine = line;
        m_tipTaken = true;
        add(effect::Composed{line});
    });
}

Effects Game::scoreCellClick(int number)
{
    return step([&] {
        char &peg = m_state.ScorePegs[number - scoreCellNumber(1, 1)];
        switch (peg) {
        case '-':
            peg = 'w';
            break;
        case 'w':
            peg = 'r';
            break;
        case 'r':
            peg = '-';
            break;
        default:
            break;
        }
    });
}

Effects Game::compare()
{
    return step([&] { scoreRow(std::nullopt); });
}

void Game::scoreRow(const std::optional<Code> &makerCode)
{
    const int t = readTryCounter();
    m_state.CurrentTry = t;
    if (!isRow(t))
        return;

    const Seat &seat = m_state.seat;
    // The computer breaks the code the game holds, whatever the file says meanwhile.
    const Code reference = seat.solverBreaks()            ? m_state.chosenCode
                           : !seat.scoresAgainstCodeFile() ? m_state.HiddenCode
                           : makerCode                    ? *makerCode
                                                          : m_codeFile.hiddenCode();
    const Code attempt = m_state.TryCodes[t];
    const Score score = scoreTry(reference, attempt);
    if (seat.computer() && !reference.isEmpty())
        m_playedCode = reference;
    if (reference.isEmpty() && m_state.notice == GameState::Notice::None)
        m_state.notice = GameState::Notice::NoHiddenCode;

    show();
    for (int column = 1; column <= score.reds + score.whites; ++column)
        m_state.ScorePegs[pegIndex(t, column)] = column <= score.reds ? 'r' : 'w';
    // The new pegs show before any sound or message.
    show();

    if (seat.solverBreaks()) {
        solverRowScored(t, score);
        return;
    }
    const Outcome outcome = decideOutcome(t, reference, attempt, score, seat.marks());
    const QString points = endRound(outcome, t);
    count(outcome, t);
    using effect::Clip;
    switch (outcome) {
    case Outcome::BreakerLoses:
        add(effect::Play{Clip::GameOver, false});
        m_state.panelCode = reference;
        if (m_state.matchOn)
            m_state.panelPoints = kMostRoundPoints;
        break;
    case Outcome::MakerLoses:
        add(effect::Play{Clip::GameOver, false});
        // In a match the next round follows: the program stays.
        if (m_state.matchOn) {
            add(effect::Tell{tr("Spel is afgelopen!\nJe verliest!\nTegenspeler kraakt je code.") + points});
            m_state.historyChanged = true;
            break;
        }
        add(effect::Tell{
            tr("Spel is afgelopen!\nJe verliest!\nTegenspeler kraakt je code.\nProgramma gaat sluiten.")});
        m_state.historyChanged = true;
        show();
        add(effect::Close{});
        break;
    case Outcome::MakerWinsThenGoOn:
        add(effect::Play{Clip::VideoG2, false});
        add(effect::Tell{tr("Je wint!\nCode is niet geraden.") + points});
        // The try differs from the code, so the breaker cannot have won: the game goes
        // on, and "video" cuts "videog2" short.
        add(effect::Play{Clip::Video, true});
        break;
    case Outcome::BreakerWins:
        add(effect::Play{Clip::VideoG2, false});
        add(effect::Tell{tr("Code klopt!\nJij wint!") + points});
        break;
    case Outcome::GoOn:
        add(effect::Play{Clip::Video, true});
        break;
    }
}

QString Game::endRound(Outcome outcome, int row)
{
    if (!m_state.matchOn || m_replaying || m_ended || outcome == Outcome::GoOn)
        return {};
    const bool madeHere = outcome == Outcome::MakerLoses || outcome == Outcome::MakerWinsThenGoOn;
    const bool broken = outcome == Outcome::MakerLoses || outcome == Outcome::BreakerWins;
    const int points = broken ? row : kMostRoundPoints;
    add(effect::RoundEnded{madeHere, points});
    if (madeHere)
        return points == 1 ? tr("\nJij krijgt 1 punt voor deze ronde.")
                           : tr("\nJij krijgt %1 punten voor deze ronde.").arg(points);
    return points == 1 ? tr("\nTegenspeler krijgt 1 punt voor deze ronde.")
                       : tr("\nTegenspeler krijgt %1 punten voor deze ronde.").arg(points);
}

void Game::count(Outcome outcome, int row)
{
    if (m_replaying || m_ended)
        return;
    const bool computer = m_state.seat.computer();
    GameResult result = GameResult::BreakerWon;
    switch (outcome) {
    case Outcome::BreakerWins:
        result = computer ? GameResult::ComputerWon : GameResult::BreakerWon;
        break;
    case Outcome::BreakerLoses:
        result = computer ? GameResult::ComputerLost : GameResult::BreakerLost;
        break;
    case Outcome::MakerLoses:
        result = GameResult::MakerLost;
        break;
    case Outcome::MakerWinsThenGoOn:
        result = GameResult::MakerWon;
        break;
    case Outcome::GoOn:
        return;
    }
    m_ended = true;
    // A game on one's own board with nobody at the other end is no network game.
    if (!computer && !m_peerInGame)
        return;
    if (computer)
        add(effect::Count{{result, row, m_tipTaken, m_state.level, std::nullopt, m_state.day}});
    else
        add(effect::Count{{result, row, m_tipTaken, {}, std::nullopt, {}}});
}

Effects Game::hidePanel()
{
    return step([&] {
        m_state.panelCode.reset();
        m_state.panelPoints.reset();
    });
}

Effects Game::codeMakerClick()
{
    return step([&] {
        Seat &seat = m_state.seat;
        seat.takeMakerRole();
        add(effect::Send{GameWire::hiddenCodeLine(m_codeFile.hiddenCode())});
        beginRound();
        beginGame(); // also where the board held no tries
        seat.leaveComputer();
        if (m_state.matchOn)
            add(effect::RoundBegins{true});
        show();
        add(effect::Tell{tr("Spel Verzonden...")});
    });
}

Effects Game::codeBreakerClick()
{
    return step([&] { m_state.seat.takeBreakerRole(); });
}

Effects Game::computerClick(const Level &level)
{
    return step([&] {
        m_state.seat.toggleComputer();
        // A code from elsewhere: no number plays it again.
        if (m_state.seat.computer())
            setComputerGame(level, 0, {});
    });
}

Effects Game::newComputerGame(const Level &level, int gameNumber, const QDate &day)
{
    return step([&] {
        // A game alone starts on an empty board, whatever the board held, with a new code.
        clearEverything();
        m_playedCode.clear();
        beginRound();
        m_state.seat.playAgainstCodeFile();
        setComputerGame(level, gameNumber, day);
    });
}

void Game::setComputerGame(const Level &level, int gameNumber, const QDate &day)
{
    m_state.level = level;
    m_state.gameNumber = gameNumber;
    m_state.day = day;
}

bool Game::mayGiveUp() const
{
    return m_state.seat.computer() && !m_ended;
}

bool Game::beginsAfresh() const
{
    if (!mayGiveUp() || boardHoldsTries())
        return false;
    if (m_playedCode.isEmpty())
        return true;
    try {
        // Another code since (the assistant's, say) is a fresh game.
        return m_codeFile.hiddenCode() != m_playedCode;
    } catch (const GameError &) {
        return false; // no code to play against yet
    }
}

void Game::markCodePlayed()
{
    try {
        m_playedCode = m_codeFile.hiddenCode();
    } catch (const GameError &) {
        // No code to look at: nothing of it is known.
    }
}

Effects Game::giveUp()
{
    return step([&] {
        if (!mayGiveUp())
            return;
        // Read first: without a code to show, nothing has changed.
        const Code code = m_codeFile.hiddenCode();
        m_playedCode = code;
        // The row it ends on is the one its next try would have taken.
        count(Outcome::BreakerLoses, std::clamp(m_state.CurrentTry, 1, kRows));
        add(effect::Play{effect::Clip::GameOver, false});
        m_state.panelCode = code;
    });
}

Effects Game::computerBreaks(const Code &code, bool selfScoring)
{
    return step([&] {
        clearEverything();
        beginRound();
        m_state.seat.seatTheSolver();
        m_state.chosenCode = code;
        m_state.selfScoring = selfScoring;
        m_state.solverToPlay = true;
    });
}

Effects Game::solverTry(const Code &code)
{
    return step([&] {
        if (!m_state.seat.solverBreaks() || !m_state.solverToPlay || m_ended)
            return;
        m_state.solverToPlay = false;
        m_state.codeLine = "!" + code;
        addRow(Sending::Nothing);
    });
}

Effects Game::confirmScore()
{
    return step([&] {
        const int t = m_state.rowAwaitingPegs;
        if (!m_state.seat.solverBreaks() || !isRow(t))
            return;
        const Score right = scoreTry(m_state.chosenCode, m_state.TryCodes[t]);
        Score given;
        for (int column = 1; column <= kColumns; ++column) {
            const char peg = m_state.ScorePegs[pegIndex(t, column)];
            given.reds += peg == 'r';
            given.whites += peg == 'w';
        }
        if (given != right) {
            // The computer never sees a wrong score: the row waits for the right one.
            const QString pins = right.whites == 1 ? tr("pin") : tr("pinnen");
            add(effect::Tell{tr("Die pinnen kloppen niet: rij %1 heeft %2 rode en %3 witte %4.")
                                 .arg(t)
                                 .arg(right.reds)
                                 .arg(right.whites)
                                 .arg(pins)});
            return;
        }
        m_state.rowAwaitingPegs = 0;
        solverRowScored(t, right);
    });
}

void Game::solverRowScored(int row, const Score &score)
{
    if (score.reds == kColumns) {
        m_ended = true;
        // The statistics keep the tries the computer needed for the player's code.
        if (!m_replaying)
            add(effect::Count{{GameResult::ComputerBroke, row, false, {}, std::nullopt, {}}});
        add(effect::Play{effect::Clip::GameOver, false});
        add(effect::Tell{row == 1 ? tr("De computer kraakte je code in 1 beurt.")
                                  : tr("De computer kraakte je code in %1 beurten.").arg(row)});
        return;
    }
    if (row == kRows) {
        m_ended = true;
        add(effect::Play{effect::Clip::VideoG2, false});
        add(effect::Tell{tr("De computer kraakte je code niet.")});
        return;
    }
    add(effect::Play{effect::Clip::Video, true});
    m_state.solverToPlay = true;
}

Effects Game::peerConnected()
{
    return step([&] {
        m_state.seat.peerArrived();
        m_peerInGame = true;
        m_state.listening = false;
        m_state.seat.leaveComputer();
        m_state.seat.leaveSolver();
        show();
        add(effect::Beep{});
        add(effect::Tell{tr("verbonden..")});
    });
}

Effects Game::peerLeft()
{
    return step([&] {
        m_state.seat.peerLeft();
        add(effect::Beep{});
    });
}

Effects Game::receiveLine(const QByteArray &line)
{
    return step([&] {
        const GameWire::Received received = GameWire::read(line, m_state.seat.codeMaker());
        if (received.kind == GameWire::Received::Kind::Nothing)
            return;
        // A line comes from a peer: the game in hand has one.
        m_state.seat.peerArrived();
        if (received.kind == GameWire::Received::Kind::Try) {
            // In a game against the computer, or once the game has ended, a try of the
            // peer's is no try of this game.
            if (m_state.seat.computer() || m_state.seat.solverBreaks() || m_ended) {
                add(effect::Log{QStringLiteral("a try of the other player's after the game was over, or in a game "
                                               "against the computer, is not played: %1")
                                    .arg(QString::fromLatin1(received.text.left(16)))});
                return;
            }
            m_peerInGame = true;
            m_state.codeLine = received.text;
            addRow(Sending::ToPeer);
            return;
        }
        m_state.seat.leaveComputer();
        m_state.seat.leaveSolver();
        beginRound();
        m_state.HiddenCode = received.text;
        beginGame();
        // In a match the roles swap with each round: whoever receives the code breaks it.
        if (m_state.matchOn) {
            m_state.seat.takeBreakerRole();
            add(effect::RoundBegins{false});
        }
        show();
        add(effect::Beep{});
        add(effect::Tell{tr("Verborgen code ontvangen")});
    });
}

Effects Game::setListening(bool listening)
{
    return step([&] { m_state.listening = listening; });
}

Effects Game::setMatch(bool on)
{
    return step([&] { m_state.matchOn = on; });
}
