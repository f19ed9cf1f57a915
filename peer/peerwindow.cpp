// The window's side of the peer link: listening, connecting and received lines.
#include "game/tform19.h"
#include "peer/hostfile.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/sound.h"

#include <QAction>
#include <QScopedValueRollback>

// The item is checked after activate returns, so an exception from it leaves the mark as it was.
void TForm19::FileListenItemClick()
{
    m_server.activate(m_peerOptions.port, m_peerOptions.bindAddress);
    FileListenItem->setChecked(true);
}

// Listening stops and the pending line is dropped before the address is asked for, so cancelling
// the box leaves the server inactive.
void TForm19::FileConnectItemClick()
{
    m_server.deactivate();
    FileListenItem->setChecked(false);
    pendingLine.drop();

    const QString stored = readHostFile();
    if (!stored.isEmpty())
        HostAddress = stored;

    const std::optional<QString> answer = m_services.dialogs.inputText(
        QStringLiteral("IP-adres"), QStringLiteral("Server adres om naar te verbinden: "),
        HostAddress, 255);
    if (!answer)
        return;
    HostAddress = *answer;

    QString addressError;
    // An empty answer skips parsing and setHost, and connectToHost then runs with the host
    // m_client already holds.
    if (!HostAddress.isEmpty()) {
        const HostPort target = parseHostAddress(HostAddress);
        addressError = target.error;
        if (addressError.isEmpty())
            m_client.setHost(target.host.toLatin1(), target.port);
    }
    // Written before the attempt, so an address that fails to parse or connect is stored too.
    writeHostFile(HostAddress);

    // The parse error is thrown inside the try so that it reaches the player through the same
    // message as a failed connection.
    try {
        if (!addressError.isEmpty())
            throw GameError(addressError);
        // Closing the window waits until the attempt is over.
        const QScopedValueRollback connecting(m_connecting, true);
        m_client.connectToHost();
    } catch (const GameError &e) {
        m_services.dialogs.message(QStringLiteral(">>>kon niet verbinden: ") + e.message());
        return;
    }
    // Outside the try, so an exception from here is not reported as a failed attempt.
    ClientConnected();
}

void TForm19::ClientConnected()
{
    Computer1->setChecked(false);
    FileListenItem->setChecked(false);
    m_services.sound.beep();
    m_services.dialogs.message(QStringLiteral("verbonden.."));
    // Nothing made pending before the connection is sent on it.
    pendingLine.drop();
    m_client.startReceiving();
}

void TForm19::ClientDisconnected()
{
    m_services.sound.beep();
}

void TForm19::Disconnect1Click()
{
    if (m_client.disconnect())
        ClientDisconnected();
    m_server.deactivate();
    pendingLine.drop();
}

void TForm19::FormDeactivate()
{
    // With the server active the test stops at its first half, and the client connection is left
    // alone.
    if (!m_server.isActive() && m_client.disconnect())
        ClientDisconnected();
}

void TForm19::ClientSocket1Read(const QByteArray &line)
{
    // An empty line carries nothing: it is neither a try nor a code.
    if (line.isEmpty())
        return;
    // With CodeMaker1 checked, "!1234" goes whole to setCodeLine and Button1Click then handles it.
    // Unchecked, the same line falls through and becomes HiddenCode.
    if (line.front() == '!' && CodeMaker1->isChecked()) {
        setCodeLine(line);
        Button1Click();
        return;
    }
    Computer1->setChecked(false);
    m_services.sound.beep();
    HiddenCode = makeCode(line);
    m_services.dialogs.message(QStringLiteral("Verborgen code ontvangen"));
}
