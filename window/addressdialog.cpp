/*
 * Shows the player which addresses another player can use to connect, through the router or within
 * the local network, and rebuilds those rows as the port mapping's status changes. The constructor
 * sets up a fixed frame, an introduction above and buttons below, and refresh() puts a newly made
 * block of rows between them. Status changes reach refresh() only through a single-shot timer,
 * while the address list stays as it was given at construction. showServedPeer() can add a line
 * about the connected peer with a button to refuse it; showPeer() keeps that line current, apart
 * from the rows.
 */
#include "window/addressdialog.h"

#include "limits/descriptors.h"
#include "net/hostaddress.h"
#include "peer/peerlink.h"
#include "router/portmapping.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkInterface>
#include <QPushButton>

namespace {

// Gives the text for the internet row when there is no external address to show. The switch has no
// default, so a compiler that warns about unhandled enumerators can point out a new state. Open
// leaves the switch for the last text: refresh() comes here in that state only when the router
// named no address.
QString internetText(const PortMappingStatus &status)
{
    using State = PortMappingStatus::State;
    switch (status.state) {
    case State::Off:
        return QCoreApplication::translate("AddressDialog", "Uit: zet \"Bereikbaar via internet\" aan.");
    case State::NotListening:
        return QCoreApplication::translate("AddressDialog", "De router opent de poort zodra deze kopie luistert.");
    case State::Asking:
        return QCoreApplication::translate("AddressDialog", "De router wordt gevraagd de poort te openen...");
    case State::NoRouter:
        return QCoreApplication::translate("AddressDialog", "Geen router gevonden die poorten openzet (UPnP/NAT-PMP).");
    case State::Refused:
        return QCoreApplication::translate("AddressDialog", "De router weigert: %1.").arg(status.answer.error);
    case State::NoDescriptors:
        return QCoreApplication::translate("AddressDialog", "Het spel heeft te veel bestanden open om de router te "
                                                            "vragen; het vraagt het opnieuw zodra er een dicht is.");
    case State::Lapsed:
        return QCoreApplication::translate("AddressDialog", "De tijd die de router de poort gaf (%1 s) is om; het "
                                                            "spel vraagt hem opnieuw.")
            .arg(status.answer.lease.count());
    case State::Open:
        break;
    }
    return QCoreApplication::translate("AddressDialog", "De router heeft poort %1 geopend, maar noemt zijn adres niet.")
        .arg(status.answer.externalPort);
}

// Why nobody outside can reach the router's external address, when nobody can: an
// address of a private network (the router sits behind another router) or one that no
// other computer has. Empty for an address of the internet.
QString unreachable(const QString &text)
{
    const QHostAddress address(text);
    if (address.isNull() || address.isLoopback() || address.isLinkLocal() || address.isEqual(QHostAddress::AnyIPv4)
        || address.isEqual(QHostAddress::AnyIPv6) || address.isInSubnet(QHostAddress::parseSubnet("0.0.0.0/8")))
        return QCoreApplication::translate("AddressDialog", "De router noemt %1 als adres, maar dat heeft geen andere "
                                                            "computer; van buiten is deze computer zo niet bereikbaar.")
            .arg(text);
    for (const char *network : {"10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16", "100.64.0.0/10", "fc00::/7"})
        if (address.isInSubnet(QHostAddress::parseSubnet(QLatin1String(network))))
            return QCoreApplication::translate("AddressDialog", "De router noemt %1 als adres: de router zit zelf "
                                                                "achter een andere router; van buiten is deze "
                                                                "computer zo niet bereikbaar.")
                .arg(text);
    return {};
}

QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The mapping is held by reference and read again at each refresh, so it must outlive the dialog.
AddressDialog::AddressDialog(PortMapping &mapping, QList<QHostAddress> addresses, QWidget *parent)
    : QDialog(parent)
    , m_mapping(mapping)
    , m_addresses(std::move(addresses))
{
    setObjectName(QStringLiteral("MijnAdres"));
    setWindowTitle(tr("Mijn adres"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QCoreApplication::translate("AddressDialog",
                                                             "Geef de andere speler een van deze adressen; hij kiest "
                                                             "\"Verbinden...\" en vult het in.")));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // However often the router's answers change, the window changes at most once a second.
    m_refreshSoon.setSingleShot(true);
    connect(&m_refreshSoon, &QTimer::timeout, this, &AddressDialog::refresh);
    // A timer that already runs is left alone; restarting it would let a steady stream of changes
    // put off the refresh. With 300 ms gone since the last refresh it waits kRefreshMs - 300, and
    // once more than kRefreshMs has gone the maximum makes the wait 0 instead of negative.
    connect(&m_mapping, &PortMapping::statusChanged, this, [this] {
        if (!m_refreshSoon.isActive())
            m_refreshSoon.start(std::max<qint64>(0, kRefreshMs - m_sinceRefresh.elapsed()));
    });
    // The first call fills the window and also starts m_sinceRefresh, from which the handler above
    // works out its wait.
    refresh();
}

QList<QHostAddress> AddressDialog::networkAddresses()
{
    QList<QHostAddress> found;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            QHostAddress address = entry.ip();
            if (address.isLinkLocal())
                continue;
            // A global address reaches this computer from anywhere: no interface is named.
            address.setScopeId({});
            if (address.protocol() == QAbstractSocket::IPv4Protocol
                || (address.isGlobal() && !address.isUniqueLocalUnicast()))
                found << address;
        }
    }
    return found;
}

void AddressDialog::refresh()
{
    m_sinceRefresh.start();
    // The keyboard stays on the first "Kopieer" as the rows are made anew.
    const bool focusInRows = !focusWidget() || (m_rows && m_rows->isAncestorOf(focusWidget()));
    // Where the focus is had to be settled before this, as the focused button may go with the
    // rows. Deleting at once also takes the old block out of the layout, so that the insertion at
    // index 1 further down finds only the introduction before it.
    delete m_rows;
    m_rows = new QWidget(this);
    auto *rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);

    const PortMappingStatus status = m_mapping.status();
    const quint16 port = m_mapping.listeningPort();
    rows->addWidget(heading(tr("Via internet")));
    // One row says what there is: the address to give, why it is none, or why there is none.
    const bool open = status.state == PortMappingStatus::State::Open && !status.answer.externalAddress.isEmpty();
    // An address that can't be reached from outside gets an explanation without a copy button, so
    // it isn't handed on. A reachable one is shown with the router's external port, which may
    // differ from the listening port used in the rows for this network.
    if (open && !unreachable(status.answer.externalAddress).isEmpty())
        addTextRow(rows, QStringLiteral("Internet"), unreachable(status.answer.externalAddress));
    else if (open)
        addAddressRow(rows, QStringLiteral("Internet"),
                      hostAddressText(status.answer.externalAddress, status.answer.externalPort));
    else
        addTextRow(rows, QStringLiteral("Internet"), internetText(status));
    // A lease of 0 seconds stands for a mapping without an end, so this warning comes in addition
    // to the internet row.
    if (status.state == PortMappingStatus::State::Open && status.answer.lease.count() == 0)
        addTextRow(rows, QStringLiteral("VoorAltijd"),
                   tr("Deze router opent de poort alleen voor altijd: het spel sluit hem weer als het stopt met "
                      "luisteren of sluit, maar eindigt het onverwacht, sluit hem dan in de router zelf."));

    rows->addWidget(heading(tr("In dit netwerk")));
    if (port == 0) {
        addTextRow(rows, QStringLiteral("Poort"), tr("Deze kopie luistert niet: niemand kan nu verbinden."));
    } else {
        bool v6 = false;
        for (int i = 0; i < m_addresses.size(); ++i) {
            const QHostAddress &address = m_addresses.at(i);
            v6 = v6 || address.protocol() == QAbstractSocket::IPv6Protocol;
            addAddressRow(rows, QStringLiteral("Netwerk%1").arg(i + 1), hostAddressText(address.toString(), port));
        }
        // An empty list has two explanations: with too few descriptors free, the interfaces may
        // not have been readable. As the list is not read again here, the text asks for the window
        // to be reopened.
        if (m_addresses.isEmpty())
            addTextRow(rows, QStringLiteral("Netwerk"),
                       freeDescriptors() < kDescriptorReserve
                           ? tr("Het spel heeft te veel bestanden open om de netwerkadressen te lezen; sluit dit "
                                "venster en open het later opnieuw.")
                           : tr("Deze computer heeft geen netwerkadres."));
        if (v6)
            addTextRow(rows, QStringLiteral("IPv6"),
                       tr("Een IPv6-adres is zonder router bereikbaar, maar een firewall kan de "
                          "poort nog tegenhouden."));
        addTextRow(rows, QStringLiteral("Poort"), tr("Deze kopie luistert op poort %1.").arg(port));
    }
    // Index 1 lies between the introduction at 0 and the buttons. It stays right after
    // showServedPeer(), which puts its line where the buttons were.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_rows);
    // There is no copy button when every row is an explanation; the focus is then not set.
    if (auto *copy = m_rows->findChild<QPushButton *>(); copy && focusInRows)
        copy->setFocus();
    adjustSize();
}

// Builds a row whose parts can be found by object name: "Netwerk1" for the label and
// "KopieerNetwerk1" for its button.
void AddressDialog::addAddressRow(QVBoxLayout *layout, const QString &name, const QString &address)
{
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(address);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(label, 1);
    auto *copy = new QPushButton(tr("Kopieer"));
    copy->setObjectName(QStringLiteral("Kopieer") + name);
    copy->setAccessibleName(tr("Kopieer %1").arg(address));
    // The address is captured by value, because the click comes long after this call has returned.
    connect(copy, &QPushButton::clicked, this, [address] { QApplication::clipboard()->setText(address); });
    row->addWidget(copy);
    layout->addLayout(row);
}

void AddressDialog::addTextRow(QVBoxLayout *layout, const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    // The text can hold the router's own error message; as plain text, any markup in it appears as
    // ordinary characters.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
}

// Adds the peer line to a finished dialog. Call it once: each call would make another label and
// button. The link is not owned, and is used again at each click and change.
void AddressDialog::showServedPeer(PeerLink &link)
{
    m_link = &link;
    m_peer = new QLabel;
    m_peer->setObjectName(QStringLiteral("Tegenspeler"));
    m_peer->setTextFormat(Qt::PlainText);
    m_peer->setWordWrap(true);
    // It wraps within the width the other rows give the window, and widens it not.
    m_peer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_refuse = new QPushButton(tr("&Weigeren"));
    m_refuse->setObjectName(QStringLiteral("Weigeren"));
    m_refuse->setToolTip(tr("Verbreekt de verbinding en laat dat adres een minuut niet toe; deze kopie blijft "
                            "luisteren."));
    connect(m_refuse, &QPushButton::clicked, this, [this] {
        // The name is copied before the refusal, after which the link may no longer give it;
        // showPeer() needs it to say who was refused.
        m_refused = m_link->servedPeer();
        m_link->refuseServedPeer();
    });
    // Beside the window's own buttons, in the line they take already.
    auto *dialogLayout = static_cast<QVBoxLayout *>(layout());
    auto *buttons = findChild<QDialogButtonBox *>();
    // The position is taken before the removal, which would make indexOf() return -1. With the
    // rows in place it is 2, and the new line goes in at that same index.
    const int at = dialogLayout->indexOf(buttons);
    dialogLayout->removeWidget(buttons);
    buttons->addButton(m_refuse, QDialogButtonBox::ActionRole);
    auto *row = new QHBoxLayout;
    row->addWidget(m_peer, 1);
    row->addWidget(buttons);
    dialogLayout->insertLayout(at, row);
    // A new peer wipes the remembered refusal, so when that peer leaves, the line says nobody is
    // connected instead of naming the earlier one.
    connect(m_link, &PeerLink::servedPeerChanged, this, [this] {
        if (!m_link->servedPeer().isEmpty())
            m_refused.clear();
        showPeer();
    });
    showPeer();
}

// Needs m_link, m_peer and m_refuse, so it may run only after showServedPeer() has set them. A
// connected peer goes before a remembered refusal, and the button works only while there is
// someone to refuse.
void AddressDialog::showPeer()
{
    const QString peer = m_link->servedPeer();
    if (!peer.isEmpty())
        m_peer->setText(tr("Verbonden: %1").arg(peer));
    else if (!m_refused.isEmpty())
        m_peer->setText(tr("%1 een minuut geweigerd.").arg(m_refused));
    else
        m_peer->setText(tr("Niemand verbonden."));
    m_refuse->setEnabled(!peer.isEmpty());
    m_refuse->setAccessibleName(peer.isEmpty() ? tr("Weigeren") : tr("Weiger %1").arg(peer));
    adjustSize();
}
