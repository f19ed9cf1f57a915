/*
 * Shows the conversation with one partner, turns clicks into calls on the link and lets the link's
 * signals write the partner's side. The partner's name doubles as state: it is filled when the
 * partner joins and emptied when the partner leaves, and while it is empty no message is sent. An
 * attempt to connect waits inside connectTo until it ends or is cancelled. When there is nothing
 * else to report, the status line falls back to the waiting text, which depends on how listening
 * last went. Messages that come while the window is inactive are counted in its title until it is
 * activated.
 */
#include "chat/chatwindow.h"

#include "chat/chatcodec.h"
#include "chat/chatlink.h"
#include "chat/notifications.h"
#include "desktop/dialogs.h"
#include "desktop/guard.h"
#include "files/preferences.h"
#include "files/workingfiles.h"
#include "net/hostaddress.h"
#include "net/hostfile.h"
#include "net/linkdefaults.h"
#include "rules/gameerror.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>
#include <QVBoxLayout>

namespace {

// LOGNAME is used only when USER is not set at all; an empty result becomes "speler".
QString loginName()
{
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    return user.isEmpty() ? QCoreApplication::translate("ChatWindow", "speler") : user;
}

} // namespace

ChatWindow::ChatWindow(ChatLink &link, Dialogs &dialogs, const WorkingFiles &files,
                       NotificationService &notifications, QWidget *parent)
    : QWidget(parent), m_link(link), m_dialogs(dialogs), m_files(files),
      m_notifications(new MessageNotifications(notifications, this))
{
    setObjectName(QStringLiteral("ChatWindow"));
    auto *layout = new QVBoxLayout(this);

    auto *nameRow = new QHBoxLayout;
    auto *nameLabel = new QLabel(tr("&Naam:"), this);
    const QString remembered = Preferences::chatName();
    // Filled before textChanged is connected, so a login name used as default is not stored as the
    // player's choice. The link is therefore given this first name separately, further down.
    m_name = new QLineEdit(remembered.isEmpty() ? loginName() : remembered, this);
    m_name->setObjectName(QStringLiteral("Naam"));
    m_name->setMaxLength(ChatCodec::kMaxName);
    nameLabel->setBuddy(m_name);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name);
    m_connect = new QPushButton(tr("&Verbinden..."), this);
    m_connect->setObjectName(QStringLiteral("Verbinden"));
    m_disconnect = new QPushButton(tr("Ve&rbreken"), this);
    m_disconnect->setObjectName(QStringLiteral("Verbreken"));
    nameRow->addWidget(m_connect);
    nameRow->addWidget(m_disconnect);
    layout->addLayout(nameRow);

    m_conversation = new QPlainTextEdit(this);
    m_conversation->setObjectName(QStringLiteral("Gesprek"));
    m_conversation->setAccessibleName(tr("Gesprek"));
    m_conversation->setReadOnly(true);
    // Plain text only: nothing a partner sends is markup or a link.
    m_conversation->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // addLine starts one block for each line, so this limits the lines kept; the oldest go first.
    m_conversation->setMaximumBlockCount(kKeptLines);
    layout->addWidget(m_conversation);

    auto *entryRow = new QHBoxLayout;
    m_entry = new QLineEdit(this);
    m_entry->setObjectName(QStringLiteral("Bericht"));
    m_entry->setAccessibleName(tr("Bericht"));
    m_send = new QPushButton(tr("Ver&stuur"), this);
    m_send->setObjectName(QStringLiteral("Verstuur"));
    entryRow->addWidget(m_entry);
    entryRow->addWidget(m_send);
    layout->addLayout(entryRow);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    // The text can contain a host or a reason from outside, which a label would otherwise show as
    // rich text if it looked like markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    // Room for two lines from the start, so a status that wraps once does not move the layout.
    m_status->setMinimumHeight(2 * m_status->fontMetrics().lineSpacing());
    layout->addWidget(m_status);

    connect(m_connect, &QPushButton::clicked, this, [this] { runGuarded(m_dialogs, [this] { connectClick(); }); });
    connect(m_disconnect, &QPushButton::clicked, this, &ChatWindow::disconnectClick);
    connect(m_send, &QPushButton::clicked, this, &ChatWindow::sendClick);
    connect(m_entry, &QLineEdit::returnPressed, this, &ChatWindow::sendClick);
    // Runs for typing and for setPlayerName alike.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &name) {
        Preferences::setChatName(name);
        m_link.setName(name);
    });
    m_link.setName(m_name->text());

    // The name is never left empty here, because sendClick and the partnerLeft handler take an
    // empty one to mean that nobody has joined.
    connect(&m_link, &ChatLink::partnerJoined, this, [this](const QString &name, const QString &host) {
        m_partnerName = name.isEmpty() ? tr("tegenspeler") : name;
        m_status->setText(tr("Verbonden met %1").arg(host));
        addLine(QString(), tr("%1 doet mee.").arg(m_partnerName), Speaker::Nobody);
        // Whoever connected, the next key typed belongs to the first message.
        m_entry->setFocus();
    });
    connect(&m_link, &ChatLink::messageReceived, this, [this](const QString &text) {
        addLine(m_partnerName, text, Speaker::Partner);
        if (!isActiveWindow()) {
            ++m_unread;
            updateTitle();
            QApplication::alert(this);
            m_notifications->update(m_partnerName, m_unread, text);
        }
    });
    // A connection can end before its greeting came; then nobody was said to join, and nobody is
    // said to leave. The name is cleared after the line that uses it.
    connect(&m_link, &ChatLink::partnerLeft, this, [this](const QString &reason) {
        if (!m_partnerName.isEmpty())
            addLine(QString(), tr("%1 is weg.").arg(m_partnerName), Speaker::Nobody);
        m_partnerName.clear();
        m_status->setText(reason + u' ' + waitingText());
    });
    updateTitle();
    // Typing goes to the message at once.
    setFocusProxy(m_entry);
    m_entry->setFocus();
}

// Setting the text emits textChanged, which stores the name and passes it to the link; the same
// name again does neither.
void ChatWindow::setPlayerName(const QString &name)
{
    m_name->setText(name);
}

void ChatWindow::listeningStarted()
{
    m_listenError.clear();
    m_status->setText(waitingText());
}

void ChatWindow::listeningFailed(const QString &error)
{
    m_listenError = error;
    m_status->setText(waitingText());
}

// A failure to listen is repeated each time the window falls back to waiting, until
// listeningStarted clears it.
QString ChatWindow::waitingText() const
{
    if (!m_listenError.isEmpty())
        return tr("Niet verbonden: op poort %1 luisteren lukt niet (%2).").arg(m_link.port()).arg(m_listenError);
    return tr("Wacht op tegenspeler op poort %1").arg(m_link.port());
}

void ChatWindow::connectClick()
{
    // The game's last opponent is the likely partner: its chat listens on the port that
    // follows its game's, said where that is not the usual one.
    const HostPort opponent = parseHostAddress(storedHostAddress(m_files));
    // The bare host is enough for the usual port, since connectTo fills in the chat's own. With
    // another game port, the chat port derived from it is written out.
    const QString suggestion = opponent.port == kGamePort || !opponent.error.isEmpty() || opponent.host.isEmpty()
                                   ? opponent.host
                                   : hostAddressText(opponent.host, chatPortFor(opponent.port));
    const std::optional<QString> address =
        m_dialogs.inputText(tr("Verbinden"), tr("Adres van de andere speler:"), suggestion, 255);
    // No value means that the box was cancelled, and the status stays as it was. An empty address
    // does go on, and connectTo asks for one.
    if (address)
        connectTo(address->trimmed());
}

void ChatWindow::connectTo(const QString &address)
{
    const HostPort target = parseHostAddress(address, kChatPort);
    if (!target.error.isEmpty() || target.host.isEmpty()) {
        m_status->setText(target.error.isEmpty() ? tr("Geef een adres op.") : target.error);
        return;
    }
    Completion attempt;
    // Three outcomes: no value for a cancelled attempt, an empty text for a connection, any other
    // text for the error.
    std::optional<QString> result;
    // Connected before the attempt starts, so a result that comes at once is not missed. The
    // lambda refers to locals, and with the attempt as its context it cannot outlive them.
    const auto finished = connect(&m_link, &ChatLink::attemptFinished, &attempt, [&](const QString &error) {
        result = error;
        attempt.finish();
    });
    // Declared after the attempt and so undone before it is destroyed: m_attempt does not keep
    // pointing at a local that is gone.
    const QScopedValueRollback current(m_attempt, &attempt);
    m_status->setText(tr("Verbinden met %1...").arg(target.host));
    m_link.connectTo(target.host, target.port);
    if (!m_dialogs.waitQuietlyThenBox(tr("Verbinden met %1...").arg(target.host), tr("Annuleren"), attempt,
                                      LinkDefaults::kQuietWaitMs)) {
        // The cancelled attempt sends no attemptFinished. A result that slipped in just before is
        // dropped too, so the outcome reads as cancelled.
        m_link.cancelAttempt();
        result.reset();
    }
    disconnect(finished);
    // Not the button that started it: a space typed next would press it again.
    m_entry->setFocus();
    if (!result)
        m_status->setText(waitingText());
    else if (!result->isEmpty())
        m_status->setText(tr("Kon niet verbinden met %1: %2").arg(target.host, *result) + u' ' + waitingText());
}

// The status is left alone if the link still has its partner after the call.
void ChatWindow::disconnectClick()
{
    m_link.disconnectPartner();
    if (!m_link.hasPartner())
        m_status->setText(waitingText());
}

// The entry is cleared only after a successful send, so a refused message stays there to be
// changed or sent again.
void ChatWindow::sendClick()
{
    const QString text = ChatCodec::cleanText(m_entry->text());
    if (text.isEmpty())
        return;
    // Both are tested: the link may have a partner whose greeting has not come yet, and the
    // conversation begins with that greeting.
    if (!m_link.hasPartner() || m_partnerName.isEmpty()) {
        m_status->setText(tr("Niet verbonden: kies eerst \"Verbinden...\", of wacht op de andere speler."));
        return;
    }
    // A partner was there a moment ago, so a refusal is reported as a message that is too long.
    if (!m_link.send(text)) {
        m_status->setText(tr("Dit bericht is te lang: meer dan %1 bytes.").arg(ChatCodec::kMaxLine));
        return;
    }
    addLine(m_name->text(), text, Speaker::Me);
    m_entry->clear();
}

void ChatWindow::addLine(const QString &who, const QString &text, Speaker speaker)
{
    // The line's parts are filled in by one call to arg, so a "%1" typed in a message is shown as
    // typed and not replaced.
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    // One's own lines say so in words, which a screen reader reads too, and stand out in
    // colour: both players may well have the same name.
    const QString line = speaker == Speaker::Nobody ? QStringLiteral("%1 %2").arg(time, text)
                         : speaker == Speaker::Me   ? tr("%1 %2 (jij): %3").arg(time, who, text)
                                                    : QStringLiteral("%1 %2: %3").arg(time, who, text);
    // Given for every line, as a line without its own format would take over the colour of the one
    // before it.
    QTextCharFormat format;
    if (speaker == Speaker::Me)
        format.setForeground(palette().color(QPalette::Link));
    // A cursor of its own, so a selection the player has made in the conversation is not moved.
    QTextCursor cursor(m_conversation->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block; another would leave a blank line at the top.
    if (!m_conversation->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line, format);
    m_conversation->verticalScrollBar()->setValue(m_conversation->verticalScrollBar()->maximum());
}

void ChatWindow::updateTitle()
{
    setWindowTitle(m_unread > 0 ? QStringLiteral("(%1) Kodarix Chat").arg(m_unread) : QStringLiteral("Kodarix Chat"));
}

void ChatWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes on losing activation as well as on gaining it, hence the test of
    // isActiveWindow.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_unread > 0) {
        m_unread = 0;
        updateTitle();
    }
}
