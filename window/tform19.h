#pragma once

#include "desktop/guard.h"
#include "game/game.h"
#include "net/hostaddress.h"
#include "play/gameclock.h"
#include "play/match.h"
#include "window/cells.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <optional>

class CodeLine;
class Completion;
class Desktop;
class Dialogs;
class LanPlayers;
class PeerLink;
class PortMapping;
class QAction;
class ResultStore;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class Sound;
class TFrame23;
class WorkingFiles;
struct PeerEvent;
struct PlayedRow;
struct Suggestion;

// What the window needs from the outside world; tests pass scripted fakes.
struct Services
{
    Dialogs &dialogs;
    Sound &sound;
    Desktop &desktop;
    WorkingFiles &files;
    PeerLink &link;
    LanPlayers &players;
    ResultStore &results;
    PortMapping &mapping;
    TimeSource time = TimeSource::system();
};

// The main window: the view of the game. Every command, click and key of the player's,
// every line of the peer and every report from elsewhere is an input of the one queue;
// each handler reads its control and takes the game's steps, and the window runs the
// effects they return, then paints the game as they left it.
class TForm19 : public QMainWindow, private EffectRunner
{
    Q_OBJECT

public:
    explicit TForm19(const Services &services, QWidget *parent = nullptr);
    ~TForm19() override;

    const Game &game() const { return m_game; }

    // A close request from outside the window: the window system, a signal. It waits
    // while a box is on screen and takes effect once the box has closed; a connection
    // attempt under way ends first.
    void requestClose();

    // Rebuilds the game from a save, as "La&den" does once it has read one.
    void loadGame(const SavedGame &game);

    // Starts listening for a peer; throws GameError when the port cannot be bound.
    void startListening();
    // The port of the chat that "Open chatten" starts.
    void setChatPort(quint16 port) { m_chatPort = port; }

    // Window events.
    void FormCreate();
    bool FormCloseQuery();

signals:
    // The window has been painted on screen for the first time.
    void firstPainted();
    // A line received from the peer has been applied, successfully or not, and the boxes
    // and clips of its step have ended.
    void lineApplied(const QByteArray &line);
    // The player has answered the question whether the window may close.
    void closeQuestionAnswered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Controls, by their designer names, which are also their object names: from outside,
    // tests find them by those, as a player finds them by their captions.
    CodeLine *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button3 = nullptr;
    TFrame23 *Frame231 = nullptr;
    // The line under the board: how to start a game while nobody plays the other side,
    // and why the last try got no pegs or was refused.
    QLabel *Aanwijzing1 = nullptr;
    // In a match: its round and each side's score.
    QLabel *Wedstrijdstand1 = nullptr;
    // In a game against the computer: its number or the code of the day's date, with its
    // level; and its clock.
    QLabel *Spel1 = nullptr;
    QLabel *Klok1 = nullptr;

    QAction *FileListenItem = nullptr;
    QAction *FileConnectItem = nullptr;
    QAction *FileNetworkItem = nullptr;
    QAction *Disconnect1 = nullptr;
    QAction *Openchatexe1 = nullptr;
    QAction *OpenKodarixAssistant1 = nullptr;
    QAction *ClearTry1 = nullptr;
    QAction *Clear1 = nullptr;
    QAction *Load1 = nullptr;
    QAction *Save1 = nullptr;
    QAction *Compare1 = nullptr;
    QAction *Auto1 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *Bereikbaar1 = nullptr;
    QAction *MijnAdres1 = nullptr;
    QAction *CodeMaker1 = nullptr;
    QAction *CodeBreaker1 = nullptr;
    QAction *Match1 = nullptr;
    QAction *EndMatch1 = nullptr;
    QAction *Pastewithadding1 = nullptr;
    QAction *Computer1 = nullptr;
    QAction *ComputerBreaks1 = nullptr;
    QAction *ShowMyCode1 = nullptr;
    QAction *Kleurletters1 = nullptr;
    QAction *NewComputerGame1 = nullptr;
    QAction *Tip1 = nullptr;
    QAction *Statistieken1 = nullptr;
    QAction *Help2 = nullptr;
    QAction *About1 = nullptr;
    // A player alone: the level, the games another copy can play again, giving up, and
    // the sound.
    QMenu *Niveau1 = nullptr;
    std::array<QAction *, kLevels.size()> m_levelItems{};
    QAction *SpelNummer1 = nullptr;
    QAction *CodeVanDeDag1 = nullptr;
    QAction *Opgeven1 = nullptr;
    QAction *Geluid1 = nullptr;

    QWidget *board() const { return m_board; }
    // Edit3 to Edit98.
    Cell *cell(int number) const { return m_cells.at(number); }
    Cell *scoreCell(int row, int column) const { return cell(scoreCellNumber(row, column)); }

    // Window events.
    void FormActivate();
    void FormDeactivate();
    // Repaints the window at once, before the command goes on: the paint handler runs,
    // and everything changed since the last paint is on screen when this returns.
    void repaintNow();

    // Board and entering.
    void Clear1Click();
    void Button1Click();
    void Button3Click();
    void Edit2Change();
    void Edit3MouseDown(Qt::MouseButton button);
    void Pastewithadding1Click();
    void ClearTry1Click();

    // Composing and pegs by hand.
    void Edit3Click(int tag);
    void scoreCellClick(int number);

    // Scoring and roles.
    void Compare1Click();
    void Frame231Button1Click();
    void CodeMaker1Click();
    void CodeBreaker1Click();
    void Computer1Click();
    // "Wedstrijd": the games with the peer form a match of rounds, remembered per user.
    void Match1Click();
    // "Wedstrijd beëindigen": after an even round, the match's winner, and another match.
    void EndMatch1Click();
    // Whether the player may leave a match under way, which then ends as broken off: a
    // question, only where one is under way.
    bool mayLeaveTheMatch();
    // The box at a match's end: who won by the score, or a draw.
    QString matchEnd(const MatchScore &score) const;
    // Ends the match by its score, with its box; true when the player wants another.
    bool endMatchAndAskForAnother();
    // This copy makes the next code after an even round: another round, or the end.
    bool nextRoundOrEnd();
    // "Computer raadt mijn code...": the player chooses a code, or a random one, and the
    // computer breaks it; the player may give the pegs.
    void ComputerBreaks1Click();
    // "Mijn code tonen": the code the computer breaks, in a box.
    void ShowMyCode1Click();
    // "Nieuw spel tegen de computer": a game alone in one step, the code line ready.
    void NewComputerGame1Click();
    // Whether a game alone may begin: the other player, or a match, left after a question.
    bool mayStartAGameAlone();
    // "Kleurletters": every coloured cell also shows its letter, remembered per user.
    void Kleurletters1Click();
    // "Tip": the solver's try for the rows on the board, in the current row and the code
    // line as if composed; it comes a moment later, as the solver works off the window.
    void Tip1Click();
    // "Statistieken...": the results of the finished games.
    void Statistieken1Click();

    // A player alone (window/alone.cpp). "Niveau": the level of the next game against the
    // computer, remembered per user.
    void levelClick(const Level &level);
    // "Spel nummer...": the game of a number typed in, at the chosen level.
    void SpelNummer1Click();
    // "Code van de dag": today's code at the chosen level, the same on every computer.
    void CodeVanDeDag1Click();
    // "Opgeven": the game-over panel shows the code, and the game counts as lost.
    void Opgeven1Click();
    // "Geluid": every clip and beep is heard, or none; remembered per user.
    void Geluid1Click();
    // A new game against the computer of the code given, in one step, the code line ready.
    void startComputerGame(const Code &code, const Level &level, int gameNumber, const QDate &day);
    // The level a game against a code from elsewhere is at: the chosen one where the
    // "code" file holds one of its codes.
    Level levelOfCodeFile() const;
    void buildAloneMenus(QMenu *tegenspeler);
    // The clock of the game against the computer in hand: it starts with the game, and
    // stands still while the window is minimised or a box is up.
    void startClock();
    // The clock of a game against the computer that the seat or the board has just
    // changed: from zero for a game that begins afresh, else none; with keepRunning, a
    // clock that runs goes on.
    void clockForTheGame(bool keepRunning);
    void followClock();
    void showClock();
    // The game line under the board for a state of the game; empty for none.
    QString gameLine(const GameState &state) const;

    // Peer link.
    void FileListenItemClick();
    void FileConnectItemClick();
    // "Spelers in het netwerk...": the copies found on the network, to connect to one.
    void FileNetworkItemClick();
    void Disconnect1Click();
    // "Bereikbaar via internet": the router forwards the listening port, remembered per
    // user; the player's consent, which "--open-port" gives for one run.
    void Bereikbaar1Click();
    // "Mijn adres...": what to give the other player to connect to this copy.
    void MijnAdres1Click();
    void ClientConnected();
    void ClientDisconnected();

    // Saved games and closing.
    void Save1Click();
    void Load1Click();
    void loadOnceSettled();
    void loadAndClearTheClock(const SavedGame &game);
    void Exit1Click();

    // Help.
    void About1Click();
    void Help2Click();
    void Openchatexe1Click();
    void OpenKodarixAssistant1Click();
    // The read-me: opened by the desktop, else shown by the game.
    void openReadme(const QString &name, const QString &path);
    void showReadme(const QString &path);
    // A file of the working directory, not a link, that holds text.
    bool isPlainTextFile(const QString &name) const;
    // Starts a companion of ours with its arguments; a box says why when it cannot.
    void startCompanion(const QString &program, const QStringList &arguments, const QString &title);

    void buildBoard();
    void buildMenus();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption,
                     void (TForm19::*handler)(), bool checkable = false);
    // Runs a handler with its error shown in a box: no exception leaves it.
    template <typename F>
    void guarded(F &&handler)
    {
        runGuarded(m_services.dialogs, std::forward<F>(handler));
    }
    // An input: the handler runs through the queue, now or once what is under way has
    // ended, guarded.
    template <typename F>
    void command(F &&handler, InputQueue::Origin origin = InputQueue::Origin::Player)
    {
        m_queue.push([this, handler = std::forward<F>(handler)]() mutable { guarded(handler); }, origin);
    }
    // The effects of a step, run once the handler under way has returned.
    void perform(Effects effects) { m_queue.perform(std::move(effects)); }

    // The effects, for the queue.
    void run(const Effect &effect, Origin origin, const std::function<void()> &done) override;
    void settled() override;
    bool mayApply() const override;
    bool mayTakeInput() const override;
    void idle() override;

    // Paints a state of the game: cells, labels, code line, counter, marks, panel.
    void showState(const GameState &state);
    // The match's score line and its items in "Spelen".
    void showStanding();
    // Closes the connection this copy made, with its beep when one was open.
    void disconnectClient();
    // A connection is made by this copy: it stops listening, and drops the pending line.
    void stopListeningToConnect();
    // Connects to the address the player chose, which "host.txt" then keeps.
    void connectToChosen(const QString &address);
    // The address the player typed; an address with an error keeps the last target.
    // The address's error, empty when there is none.
    QString setHostAddress(const QString &address);
    // Waits for the connection attempt, with a box and "Annuleren" once it takes a
    // while. The error text, empty on success; nothing when it was cancelled.
    std::optional<QString> waitForAttempt(const QString &host);
    void checkDeactivation();
    void showColourLetters(bool on);
    // What the line under the board says for a state of the game; empty for nothing.
    QString noticeText(const GameState &state) const;
    void showTip(const std::vector<PlayedRow> &rows, const Suggestion &suggestion);
    // A code line composed in the current row: on the clipboard, and the caret at its end.
    void composed(const QByteArray &line);
    bool isBoxOnScreen() const;
    // Closes the window now if a close request waits and nothing holds it up.
    void closeIfRequested();
    bool cellEvent(int number, QEvent *event);

    // The tests' door, to set a position to start from.
    friend struct StartingPosition;

    const Services m_services;
    Match m_match{*this, m_services.files, m_services.link};
    Game &m_game = m_match.game();
    InputQueue &m_queue = m_match.queue();
    QWidget *m_board = nullptr;
    std::array<Cell *, kCellCount> m_cells{};
    std::array<QLabel *, kRows + 1> m_labels{};
    std::array<bool, kRows + 1> m_labelsShown{};
    bool m_activated = false;
    bool m_painted = false;
    // The connection attempt under way, if any.
    Completion *m_attempt = nullptr;
    // A close request waits for the box on screen or the attempt to end.
    bool m_closePending = false;
    // A step asked to close: nothing more is applied until the close has been asked.
    bool m_closeComing = false;
    bool m_skipRelease = false;
    // The clipboard's owner did not answer a cell click's read within its bound: it is
    // not read again until the clipboard changes owner.
    bool m_clipboardStalled = false;
    // The server address last entered, and where "Verbinden..." connects to.
    QString m_hostAddress;
    HostPort m_target{QStringLiteral("127.0.0.1"), kGamePort, {}};
    quint16 m_chatPort = kChatPort;
    // "La&den" waiting for a save to settle: since when, and the next look.
    QElapsedTimer m_loadSince;
    QTimer *m_loadLater = nullptr;
    // The clock of a game alone, and its repaint while it runs.
    GameClock m_clock{m_services.time.elapsedMs};
    QTimer *m_clockTick = nullptr;
    // The level the last tip was asked for, and whether its answer is still to come.
    Level m_tipLevel;
    bool m_tipAsked = false;
    // The player's level of the next game against the computer, and whether sound is on.
    Level m_level;
    bool m_soundOn = true;
};
