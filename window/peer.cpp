// The window's side of the peer link: listening, connecting and received lines.
#include "desktop/dialogs.h"
#include "files/preferences.h"
#include "files/workingfiles.h"
#include "lan/lanplayers.h"
#include "net/hostaddress.h"
#include "net/hostfile.h"
#include "net/linkdefaults.h"
#include "peer/peerlink.h"
#include "router/portmapping.h"
#include "rules/gameerror.h"
#include "sound/sound.h"
#include "window/addressdialog.h"
#include "window/playersdialog.h"
#include "window/tform19.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopedValueRollback>

void TForm19::FileListenItemClick()
{
    m_services.link.listen();
    perform(m_game.setListening(true));
}

void TForm19::FileConnectItemClick()
{
    // Connecting elsewhere drops the peer this copy serves: a match with it asks first.
    // A peer this copy connected to stays, as the attempt then says.
    if (!m_services.link.servedPeer().isEmpty() && !mayLeaveTheMatch())
        return;
    stopListeningToConnect();

    // Without an address kept in "host.txt" the last address entered stands.
    if (const QString stored = storedHostAddress(m_services.files); !stored.isEmpty())
        setHostAddress(stored);

    const std::optional<QString> answer = m_services.dialogs.inputText(
        tr("IP-adres"), tr("Server adres om naar te verbinden: "), m_hostAddress, 255);
    if (answer)
        connectToChosen(*answer);
}

void TForm19::FileNetworkItemClick()
{
    PlayersDialog dialog(m_services.players, this);
    m_services.dialogs.execDialog(dialog);
    // A close asked for meanwhile comes first.
    if (!dialog.chosenAddress() || m_closePending
        || (!m_services.link.servedPeer().isEmpty() && !mayLeaveTheMatch()))
        return;
    stopListeningToConnect();
    connectToChosen(*dialog.chosenAddress());
}

void TForm19::stopListeningToConnect()
{
    m_services.link.stopListening();
    perform(m_game.setListening(false));
    m_services.link.dropPending();
}

void TForm19::connectToChosen(const QString &address)
{
    const QString addressError = setHostAddress(address);
    try {
        storeHostAddress(m_services.files, address);
    } catch (const IoError &e) {
        // Only a convenience for the next time; but a link in its place, which is never
        // written through, is worth a word.
        if (QFileInfo(m_services.files.path(QString::fromLatin1(kHostFile))).isSymLink())
            m_services.dialogs.message(e.message());
    }

    const auto failed = [this](const QString &error) {
        m_services.dialogs.message(tr(">>>kon niet verbinden: ") + error);
    };
    if (!addressError.isEmpty())
        return failed(addressError);
    if (m_services.link.isClientConnected())
        return failed(tr("Already connected."));
    const std::optional<QString> error = waitForAttempt(address);
    if (!error)
        return; // cancelled, perhaps by a close request that now takes effect
    if (!error->isEmpty())
        return failed(*error);
    ClientConnected();
}

std::optional<QString> TForm19::waitForAttempt(const QString &host)
{
    PeerLink &link = m_services.link;
    Completion attempt;
    std::optional<QString> result;
    const auto finished = connect(&link, &PeerLink::attemptFinished, &attempt,
                                  [&](const QString &error) {
                                      result = error;
                                      attempt.finish();
                                  });
    const QScopedValueRollback current(m_attempt, &attempt);
    link.connectToHost(m_target.host, m_target.port);

    if (!m_services.dialogs.waitQuietlyThenBox(tr("Verbinden met %1...").arg(host), tr("Annuleren"), attempt,
                                               LinkDefaults::kQuietWaitMs)) {
        link.abortConnect();
        result.reset();
    }
    disconnect(finished);
    return result;
}

QString TForm19::setHostAddress(const QString &address)
{
    m_hostAddress = address;
    if (address.isEmpty())
        return {};
    const HostPort target = parseHostAddress(address);
    if (target.error.isEmpty())
        m_target = target;
    return target.error;
}

void TForm19::ClientConnected()
{
    // Nothing made pending before the connection is sent on it. What it brings waits
    // until "verbonden.." has been closed.
    m_services.link.dropPending();
    m_services.link.startReceiving();
    perform(m_game.peerConnected());
}

void TForm19::ClientDisconnected()
{
    perform(m_game.peerLeft());
}

void TForm19::disconnectClient()
{
    // The model is told and the beep sounds only when the link reports true, so calling this again
    // without a client is quiet.
    if (m_services.link.disconnectClient())
        ClientDisconnected();
}

void TForm19::Disconnect1Click()
{
    if (!mayLeaveTheMatch())
        return;
    disconnectClient();
    m_services.link.stopListening();
    m_services.link.dropPending();
}

void TForm19::FormDeactivate()
{
    // A window that is listening keeps its client when another window of the program takes over.
    if (!m_services.link.isListening())
        disconnectClient();
}

void TForm19::Bereikbaar1Click()
{
    const bool on = !Bereikbaar1->isChecked();
    Preferences::setOpenPort(on);
    m_services.mapping.setWanted(on);
    // The mark changes last, so an exception from the steps before it leaves the menu item as it
    // was.
    Bereikbaar1->setChecked(on);
}

void TForm19::MijnAdres1Click()
{
    AddressDialog dialog(m_services.mapping, AddressDialog::networkAddresses(), this);
    dialog.showServedPeer(m_services.link);
    m_services.dialogs.execDialog(dialog);
}
