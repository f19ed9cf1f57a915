#pragma once

#include "game/board.h"
#include "peer/client.h"
#include "peer/listener.h"
#include "peer/notifyqueue.h"
#include "peer/pendingline.h"

#include <QMainWindow>

#include <array>
#include <functional>

class CodeLine;
class Desktop;
class Dialogs;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class Sound;
class TFrame23;

// What the window needs from the outside world; tests pass scripted fakes.
struct Services
{
    Dialogs &dialogs;
    Sound &sound;
    Desktop &desktop;
};

// Where the window listens for a peer.
struct PeerOptions
{
    quint16 port = 1200;
    QString bindAddress; // empty: every IPv4 and IPv6 address
};

// The main window: the board, the code line, the menu bar and the peer link.
class TForm19 : public QMainWindow
{
    Q_OBJECT

public:
    TForm19(const Services &services, const PeerOptions &peer, QWidget *parent = nullptr);
    ~TForm19() override;

    // Game state.
    int CurrentTry = 1;
    RowCodes TryCodes;
    PegLine ScorePegs;
    std::array<int, kRows * kColumns + 1> CellColors{};
    Code HiddenCode;
    QString HostAddress;
    PendingLine pendingLine;

    // Controls, by their designer names.
    CodeLine *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button3 = nullptr;
    TFrame23 *Frame231 = nullptr;

    QAction *FileListenItem = nullptr;
    QAction *FileConnectItem = nullptr;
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
    QAction *CodeMaker1 = nullptr;
    QAction *CodeBreaker1 = nullptr;
    QAction *Pastewithadding1 = nullptr;
    QAction *Computer1 = nullptr;
    QAction *Help2 = nullptr;
    QAction *About1 = nullptr;

    QWidget *board() const { return m_board; }
    // Edit3 to Edit98.
    QLineEdit *cell(int number) const { return m_cells.at(number); }
    QLineEdit *guessCell(int row, int column) const { return cell(guessCellNumber(row, column)); }
    QLineEdit *scoreCell(int row, int column) const { return cell(scoreCellNumber(row, column)); }
    QLabel *rowLabel(int row) const { return m_labels.at(row); }

    // Opens the listening sockets; throws GameError when the port cannot be bound.
    void startListening();
    quint16 listeningPort() const { return m_server.port(); }
    bool isListening() const { return m_server.isActive(); }
    bool isClientConnected() const { return m_client.isConnected(); }

    // Window events.
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    bool FormCloseQuery();
    void FormPaint();
    // Repaints the window at once, before the command goes on: the paint handler runs,
    // and everything changed since the last paint is on screen when this returns.
    void repaintNow();

    // Board and entering.
    void SetEditsColor(const QColor &color);
    void Clear1Click();
    void Button1Click();
    void Button3Click();
    void Edit2Change();
    void Edit3MouseDown(Qt::MouseButton button);
    void Pastewithadding1Click();
    void ClearTry1Click();
    void ClrEditsColor(const QColor &color);

    // Composing and pegs by hand.
    void Edit3Click(int tag);
    void scoreCellClick(int number);

    // Scoring and roles.
    void Compare1Click();
    void Frame231Button1Click();
    void CodeMaker1Click();
    void CodeBreaker1Click();
    void Computer1Click();

    // Peer link.
    void FileListenItemClick();
    void FileConnectItemClick();
    void Disconnect1Click();
    void ClientConnected();
    void ClientDisconnected();
    void ClientSocket1Read(const QByteArray &line);

    // Saved games and closing.
    void Save1Click();
    void Load1Click();
    void Exit1Click();

    // Help.
    void About1Click();
    void Help2Click();
    void Openchatexe1Click();
    void OpenKodarixAssistant1Click();

signals:
    // A line received from the peer has been applied, successfully or not.
    void lineApplied(const QByteArray &line);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildBoard();
    void buildMenus();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption,
                     void (TForm19::*handler)(), bool checkable = false);
    void guarded(const std::function<void()> &handler);

    int readTryCounter() const;
    QByteArray codeLineBytes() const;
    void setCodeLine(const QByteArray &bytes);
    void setRowLabel(int row, bool highlighted);
    void applyNotification(const Notification &notification);
    void checkDeactivation();

    bool cellEvent(int number, QEvent *event);

    const Services m_services;
    const PeerOptions m_peerOptions;
    QWidget *m_board = nullptr;
    std::array<QLineEdit *, 99> m_cells{};
    std::array<QLabel *, kRows + 1> m_labels{};
    bool m_activated = false;
    bool m_connecting = false;
    bool m_skipRelease = false;

    NotifyQueue m_notifications;
    PeerServer m_server;
    PeerClient m_client;
};
