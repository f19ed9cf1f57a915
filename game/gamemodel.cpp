#include "game/gamemodel.h"

#include "desktop/dialogs.h"
#include "files/codefiles.h"
#include "files/workingfiles.h"
#include "peer/peerlink.h"
#include "rules/codefile.h"
#include "rules/gameerror.h"
#include "rules/gamewire.h"
#include "rules/scoring.h"
#include "sound/sound.h"
#include "statistics/results.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>

GameModel::GameModel(Dialogs &dialogs, Sound &sound, WorkingFiles &files, PeerLink &link, ResultStore &results,
                     QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_sound(sound), m_files(files), m_link(link), m_results(results)
{
}

void GameModel::setState(const GameState &state)
{
    m_state = state;
    notifyChanged();
}

std::optional<int> GameModel::tryCounterValue() const
{
    bool ok = false;
    const int value = m_state.tryCounter.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int GameModel::readTryCounter() const
{
    const std::optional<int> value = tryCounterValue();
    if (!value)
        throw GameError(tr("'%1' is not a valid integer value").arg(m_state.tryCounter));
    return *value;
}

Code GameModel::ReadCodeFile() const
{
    return decodeCodeFile(m_files.readStart(QString::fromLatin1(kCodeFile), kCodeFileSize));
}

void GameModel::show()
{
    highlight(m_state.CurrentTry, true);
    emit showNow();
}

// The counter's text changes as the player's edits do: a "0" becomes "1", and every
// change takes the highlight off all rows until the board is next shown, with the current
// one marked.
void GameModel::setCounterText(const QString &text)
{
    if (text == m_state.tryCounter)
        return;
    m_state.tryCounter = text == QStringLiteral("0") ? QStringLiteral("1") : text;
    m_state.highlightedRows.fill(false);
}

void GameModel::setCounter(int value)
{
    setCounterText(QString::number(value));
}

void GameModel::setTryCounter(const QString &text)
{
    const auto done = qScopeGuard([this] { notifyChanged(); });
    setCounterText(text);
}

void GameModel::highlight(int row, bool on)
{
    if (isRow(row))
        m_state.highlightedRows[row] = on;
}

// Whatever is shown next, the current row stands out: the board is never shown between a
// command's change of the counter and this mark.
void GameModel::notifyChanged()
{
    highlight(m_state.CurrentTry, true);
    emit changed();
}

// The board of a new game: no pegs, no tries, every cell black, row 1 current.
void GameModel::clearBoard()
{
    m_state.ScorePegs = GameState::emptyPegs();
    m_state.shownLetters = GameState::emptyLetters();
    m_state.TryCodes = GameState::emptyRows();
    m_state.CurrentTry = 1;
}

void GameModel::create()
{
    const auto done = qScopeGuard([this] { notifyChanged(); });
    m_link.resetPending();
    m_state.CellColors = GameState::firstColors();
}

void GameModel::activate()
{
    const auto done = qScopeGuard([this] { notifyChanged(); });
    clearBoard();
}

void GameModel::beginGame()
{
    m_ended = false;
    m_tipTaken = false;
    m_peerInGame = m_peerPresent;
}

bool GameModel::boardHoldsTries() const
{
    const auto &rows = m_state.TryCodes;
    const auto &pegs = m_state.ScorePegs;
    return m_state.CurrentTry != 1 || m_state.tryCounter != QStringLiteral("1")
        || std::any_of(rows.cbegin(), rows.cend(), [](const Code &row) { return row != kEmptyCode; })
        || std::any_of(pegs.cbegin(), pegs.cend(), [](char peg) { return peg != '-'; });
}

void GameModel::beginRound()
{
    if (boardHoldsTries())
        clearAll();
    m_state.panelCode.reset();
}

void GameModel::clearAll()
{
    const auto done = qScopeGuard([this] { notifyChanged(); });
    beginGame();
    clearBoard();
    setCounter(1);
    m_state.historyChanged = false;
    m_state.CellColors = GameState::firstColors();
    m_state.codeLine = kEmptyCodeLine;
}

void GameModel::addTry()
{
    addRow(Sending::ToPeer);
}

void GameModel::addRow(Sending sending)
{
    const auto done = qScopeGuard([this] { notifyChanged(); });
    const QByteArray line = m_state.codeLine;

    // The line leaves before the board is drawn; the code maker's own tries stay here.
    if (sending == Sending::ToPeer && !m_state.marks.codeMaker)
        m_link.setPending(GameWire::tryLine(line));

    m_state.CurrentTry = readTryCounter();
    setCounter(m_state.CurrentTry);

    // Storing and painting stop at the first failure: a position past the end of a short
    // code line, or a counter that names no row.
    if (m_state.CurrentTry == 0) {
        m_state.CurrentTry = 1;
        setCounter(1);
    }
    const int t = m_state.CurrentTry;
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
    // The board shows the try before scoring may block on a sound or a message.
    show();

    if (m_state.marks.automatic)
        compare();

    m_state.historyChanged = true;
    m_state.CurrentTry = std::min(m_state.CurrentTry + 1, kRows);
    setCounter(m_state.CurrentTry);
    if (!m_state.marks.computer)
        m_state.codeLine = kEmptyCodeLine;
}

void GameModel::pasted()
{
    if (!m_state.marks.pasteWithAdding) {
        notifyChanged();
        return;
    }
    const int n = readTryCounter();
    m_state.CurrentTry = n;
    const QByteArray kept = m_state.codeLine;
    clearTry();
    setCounter(n);
    m_state.codeLine = kept.left(5);
    addTry();
}

void GameModel::togglePasteWithAdding()
{
    m_state.marks.pasteWithAdding = !m_state.marks.pasteWithAdding;
    notifyChanged();
}

void GameModel::clearTry()
{
    const auto done = qScopeGuard([this] { notifyChanged(); });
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
void GameModel::clearRowColors()
{
    const std::optional<int> n = tryCounterValue();
    if (!n || !isRow(*n))
        return;
    for (int column = 1; column <= kColumns; ++column) {
        m_state.shownLetters[4 * (*n - 1) + column] = '-';
        m_state.ScorePegs[pegIndex(*n, column)] = '-';
    }
}

std::optional<QByteArray> GameModel::composeClick(int tag, const QByteArray &clipboard)
{
    const auto done = qScopeGuard([this] { notifyChanged(); });
    m_state.CellColors[0] = tag;
    const int t = m_state.CurrentTry;
    if (tag < 4 * t - 3 || tag > 4 * t)
        return std::nullopt;

    // A six-character clipboard text picks the colour of this one click.
    const bool fromClipboard = clipboard.size() == 6;
    const char letter = fromClipboard ? clipboard.at(5) : colorLetter(m_state.CellColors[tag]);

    // "!" and four positions; a line shortened by hand is filled up with empty ones.
    QByteArray newLine = m_state.codeLine.left(5);
    if (newLine.isEmpty())
        newLine = "!";
    while (newLine.size() < 5)
        newLine.append('-');

    m_state.shownLetters[tag] = letter;
    newLine[tagColumn(tag)] = letter;
    if (fromClipboard && isColorLetter(letter))
        m_state.CellColors[tag] = colorIndex(letter);
    m_state.CellColors[tag] = m_state.CellColors[tag] % kColorCount + 1;
    m_state.codeLine = newLine;
    return newLine;
}

bool GameModel::tipAvailable() const
{
    return (m_state.marks.computer || m_state.marks.codeBreaker) && !m_ended;
}

std::optional<QByteArray> GameModel::showTip(const Code &code)
{
    const int t = m_state.CurrentTry;
    if (!isRow(t) || code.size() != kColumns)
        return std::nullopt;
    const auto done = qScopeGuard([this] { notifyChanged(); });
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
    return line;
}

void GameModel::scoreCellClick(int number)
{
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
        return;
    }
    notifyChanged();
}

void GameModel::compare()
{
    scoreRow(std::nullopt);
}

void GameModel::scoreRow(const std::optional<Code> &makerCode)
{
    const auto done = qScopeGuard([this] { notifyChanged(); });
    const int t = readTryCounter();
    m_state.CurrentTry = t;
    if (!isRow(t))
        return;

    const Code reference = !m_state.marks.codeMaker ? m_state.HiddenCode
                           : makerCode              ? *makerCode
                                                    : ReadCodeFile();
    const Code attempt = m_state.TryCodes[t];
    const Score score = scoreTry(reference, attempt);

    show();
    for (int column = 1; column <= score.reds + score.whites; ++column)
        m_state.ScorePegs[pegIndex(t, column)] = column <= score.reds ? 'r' : 'w';
    // The new pegs show before any sound or message.
    show();

    const ModeMarks &m = m_state.marks;
    const Outcome outcome = decideOutcome(t, reference, attempt, score, m);
    count(outcome, t);
    switch (outcome) {
    case Outcome::BreakerLoses:
        m_sound.play(Sound::Clip::GameOver, Sound::Mode::Async);
        m_state.panelCode = reference;
        break;
    case Outcome::MakerLoses:
        m_sound.play(Sound::Clip::GameOver, Sound::Mode::Async);
        m_dialogs.message(QCoreApplication::translate(
            "GameModel", "Spel is afgelopen!\nJe verliest!\nTegenspeler kraakt je code.\nProgramma gaat sluiten."));
        m_state.historyChanged = true;
        notifyChanged();
        emit closeRequested();
        break;
    case Outcome::MakerWinsThenGoOn:
        m_sound.play(Sound::Clip::VideoG2, Sound::Mode::Async);
        m_dialogs.message(tr("Je wint!\nCode is niet geraden."));
        // The try differs from the code, so the breaker cannot have won: the game goes
        // on, and "video" cuts "videog2" short.
        m_sound.play(Sound::Clip::Video, Sound::Mode::Sync);
        break;
    case Outcome::BreakerWins:
        m_sound.play(Sound::Clip::VideoG2, Sound::Mode::Async);
        m_dialogs.message(tr("Code klopt!\nJij wint!"));
        break;
    case Outcome::GoOn:
        m_sound.play(Sound::Clip::Video, Sound::Mode::Sync);
        break;
    }
}

void GameModel::count(Outcome outcome, int row)
{
    if (m_replaying || m_ended)
        return;
    const bool computer = m_state.marks.computer;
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
    m_results.add(result, row, m_tipTaken);
}

void GameModel::hidePanel()
{
    m_state.panelCode.reset();
    notifyChanged();
}

void GameModel::codeMakerClick()
{
    const auto done = qScopeGuard([this] { notifyChanged(); });
    m_state.marks.codeMaker = true;
    m_state.marks.codeBreaker = false;
    m_link.setPending(GameWire::hiddenCodeLine(ReadCodeFile()));
    beginRound();
    beginGame(); // also where the board held no tries
    m_state.marks.computer = false;
    show();
    m_dialogs.message(tr("Spel Verzonden..."));
}

void GameModel::codeBreakerClick()
{
    m_state.marks.codeMaker = false;
    m_state.marks.codeBreaker = true;
    notifyChanged();
}

void GameModel::computerClick()
{
    ModeMarks &m = m_state.marks;
    if (m.computer) {
        m.computer = false;
        m.codeMaker = false;
    } else {
        m.computer = true;
        m.codeMaker = true;
        m.codeBreaker = true;
    }
    notifyChanged();
}

void GameModel::newComputerGame()
{
    const auto done = qScopeGuard([this] { notifyChanged(); });
    writeCodeFile(m_files, randomCode());
    // A game alone starts on an empty board, whatever the board held.
    clearAll();
    beginRound();
    ModeMarks &m = m_state.marks;
    m.computer = true;
    m.codeMaker = true;
    m.codeBreaker = true;
}

void GameModel::peerConnected()
{
    m_peerPresent = true;
    m_peerInGame = true;
    m_state.marks.listening = false;
    m_state.marks.computer = false;
    show();
    m_sound.beep();
    m_dialogs.message(tr("verbonden.."));
}

void GameModel::peerLeft()
{
    m_peerPresent = false;
}

void GameModel::receiveLine(const QByteArray &line)
{
    const GameWire::Received received = GameWire::read(line, m_state.marks.codeMaker);
    if (received.kind == GameWire::Received::Kind::Nothing)
        return;
    // A line comes from a peer: the game in hand has one.
    m_peerPresent = true;
    if (received.kind == GameWire::Received::Kind::Try) {
        m_peerInGame = true;
        m_state.codeLine = received.text;
        addTry();
        return;
    }
    m_state.marks.computer = false;
    beginRound();
    m_state.HiddenCode = received.text;
    beginGame();
    show();
    m_sound.beep();
    m_dialogs.message(tr("Verborgen code ontvangen"));
}

void GameModel::setListening(bool listening)
{
    m_state.marks.listening = listening;
    notifyChanged();
}
