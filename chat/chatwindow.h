#pragma once

#include <QWidget>

class ChatLink;
class Completion;
class Dialogs;
class MessageNotifications;
class NotificationService;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class WorkingFiles;

// "Kodarix Chat": the conversation with the other player, an entry to type in, the
// state of the link, and the player's own name.
class ChatWindow : public QWidget
{
    Q_OBJECT

public:
    // How long an attempt runs before "Annuleren" shows.
    // The conversation keeps this many lines; older ones scroll away for good.
    static constexpr int kKeptLines = 1000;

    // notifications: where the desktop shows the partner's messages while the window is
    // not active; a desktop without the service shows none.
    ChatWindow(ChatLink &link, Dialogs &dialogs, const WorkingFiles &files, NotificationService &notifications,
               QWidget *parent = nullptr);

    // The name the partner sees; remembered for the next start.
    void setPlayerName(const QString &name);
    // The state of listening, as the program found it at start.
    void listeningStarted();
    void listeningFailed(const QString &error);
    // "Verbinden...": asks for the address, then connects.
    void connectClick();
    // Connects to an address as typed ("host", "host:port", "[::1]:1301").
    void connectTo(const QString &address);
    void disconnectClick();
    void sendClick();

protected:
    void changeEvent(QEvent *event) override;

private:
    enum class Speaker { Nobody, Me, Partner };
    void addLine(const QString &who, const QString &text, Speaker speaker);
    void updateTitle();
    // What the chat does while it has no partner: waits on its port, or says why it
    // cannot.
    QString waitingText() const;

    ChatLink &m_link;
    Dialogs &m_dialogs;
    const WorkingFiles &m_files;
    MessageNotifications *m_notifications = nullptr;
    QString m_partnerName;
    int m_unread = 0;
    QString m_listenError; // why listening failed; empty while the chat listens
    Completion *m_attempt = nullptr;

    QPlainTextEdit *m_conversation = nullptr;
    QLineEdit *m_entry = nullptr;
    QPushButton *m_send = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_connect = nullptr;
    QPushButton *m_disconnect = nullptr;
    QLineEdit *m_name = nullptr;
};
