/*
 * Shows the players found on the local network, one row for each name, and lets the user pick one
 * to connect to. Signals from LanPlayers drive it: every copy found or lost updates three maps
 * that must agree, from name to row, from name to its copies and from key to name. A name gets its
 * row with its first copy and loses it with its last. Choosing keeps one address and accepts the
 * dialog, after which the caller reads it. Browsing starts in the constructor and stops in the
 * destructor.
 */
#include "window/playersdialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An IPv4 address comes first: it is the one most players recognise in "host.txt".
bool isIPv4(const LanPlayer &player)
{
    // Only the first character counts: an opening bracket marks an IPv6 address, and anything else
    // passes for IPv4.
    return !player.address.startsWith(u'[');
}

} // namespace

PlayersDialog::PlayersDialog(LanPlayers &players, QWidget *parent) : QDialog(parent), m_players(players)
{
    setObjectName(QStringLiteral("PlayersDialog"));
    setWindowTitle(tr("Spelers in het netwerk"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    // Plain text: what the daemon reports is shown, never read as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PlayerList"));
    m_list->setAccessibleName(tr("Gevonden spelers"));
    m_list->setMinimumSize(m_list->fontMetrics().averageCharWidth() * 48, m_list->fontMetrics().height() * 6);
    m_status->setBuddy(m_list);

    auto *buttons = new QDialogButtonBox(this);
    m_connect = buttons->addButton(tr("&Verbinden"), QDialogButtonBox::AcceptRole);
    m_connect->setObjectName(QStringLiteral("ConnectButton"));
    m_connect->setDefault(true);
    m_connect->setEnabled(false);
    QPushButton *close = buttons->addButton(tr("Sluiten"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(m_connect, &QPushButton::clicked, this, &PlayersDialog::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &PlayersDialog::choose);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_connect->setEnabled(row >= 0); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_list);
    layout->addWidget(buttons);

    // Connected before browsing starts, so that a signal sent from within startBrowsing() is not
    // missed.
    connect(&m_players, &LanPlayers::playerFound, this, &PlayersDialog::found);
    connect(&m_players, &LanPlayers::playerLost, this, &PlayersDialog::lost);
    connect(&m_players, &LanPlayers::browsingSettled, this, &PlayersDialog::settled);
    connect(&m_players, &LanPlayers::browsingUnavailable, this, &PlayersDialog::unavailable);
    updateStatus();
    m_players.startBrowsing();
}

PlayersDialog::~PlayersDialog()
{
    m_players.stopBrowsing();
}

namespace {

// The row's text: the name as its characters, on one line; a placeholder for none.
QString rowText(const QString &name)
{
    return name.trimmed().isEmpty() ? QCoreApplication::translate("PlayersDialog", "(zonder naam)") : visibleText(name);
}

} // namespace

void PlayersDialog::found(const LanPlayer &player)
{
    // A key reported again may carry another name or address, so its old copy is taken out first.
    if (m_nameOfKey.contains(player.key))
        lost(player.key);
    if (!m_rows.contains(player.name)) {
        // The limit counts names, not copies: a further copy of a listed name still gets in. A
        // copy turned away here is not entered under its key, so lost() later ignores it.
        if (m_rows.size() >= kMaxRows) {
            m_more = true;
            updateStatus();
            return;
        }
        addRow(player.name);
    }
    m_copies[player.name] << player;
    m_nameOfKey.insert(player.key, player.name);
    updateRow(player.name);
}

void PlayersDialog::lost(const QString &key)
{
    // A name may be empty: the key tells whether the copy was listed.
    const auto listed = m_nameOfKey.constFind(key);
    if (listed == m_nameOfKey.cend())
        return;
    // Copied before the erase, which makes the iterator invalid.
    const QString name = *listed;
    m_nameOfKey.erase(listed);
    QList<LanPlayer> &addresses = m_copies[name];
    addresses.removeIf([&](const LanPlayer &known) { return known.key == key; });
    // With two copies under one name, losing the first only shortens the tooltip; losing the
    // second removes the row.
    if (!addresses.isEmpty()) {
        updateRow(name);
        return;
    }
    m_copies.remove(name);
    // Deleting an item also takes it out of the list widget. Another row may become current or
    // none, so the button is set again.
    delete m_rows.take(name);
    m_connect->setEnabled(m_list->currentItem() != nullptr);
    updateStatus();
}

void PlayersDialog::settled()
{
    m_settled = true;
    updateStatus();
}

void PlayersDialog::unavailable(const QString &reason)
{
    // Set first: from here on updateStatus() returns at once, and the reason stays on the label.
    m_unavailable = true;
    removeAll();
    m_status->setText(tr("Zoeken in het netwerk is niet beschikbaar: %1.").arg(visibleText(reason)));
}

void PlayersDialog::addRow(const QString &name)
{
    const QString text = rowText(name);
    // The rows stay in order: the new one goes where it belongs.
    int first = 0;
    // A binary search for the first row that sorts after the text. Adding "Bram" to "Anna",
    // "Bram", "Cees" goes from 0..3 to 2..3 to 2..2, so it lands behind its equal.
    int last = m_list->count();
    while (first < last) {
        const int middle = (first + last) / 2;
        if (QString::localeAwareCompare(m_list->item(middle)->text(), text) <= 0)
            first = middle + 1;
        else
            last = middle;
    }
    auto *item = new QListWidgetItem(text);
    // The raw name is the key into m_copies; the text on show may be a placeholder or altered, and
    // cannot serve for that.
    item->setData(Qt::UserRole, name);
    m_list->insertItem(first, item);
    m_rows.insert(name, item);
    // Only the very first row is made current by itself; later ones leave the user's choice alone.
    if (!m_list->currentItem() && m_list->count() == 1)
        m_list->setCurrentRow(0);
    m_connect->setEnabled(m_list->currentItem() != nullptr);
    updateStatus();
}

void PlayersDialog::updateRow(const QString &name)
{
    QStringList addresses;
    for (const LanPlayer &player : m_copies.value(name))
        addresses << player.address;
    // The name must have a row, as value() gives null for an unknown one: found() adds it
    // beforehand, and lost() comes here only while copies remain.
    m_rows.value(name)->setToolTip(addresses.join(u'\n'));
}

void PlayersDialog::removeAll()
{
    m_list->clear();
    // clear() has deleted the items, so the pointers kept here must go as well.
    m_rows.clear();
    m_copies.clear();
    m_nameOfKey.clear();
    m_connect->setEnabled(false);
}

void PlayersDialog::updateStatus()
{
    if (m_unavailable)
        return;
    QString text;
    if (m_list->count() > 0)
        text = tr("Kies een speler en klik op Verbinden.");
    else if (m_settled)
        text = tr("Nog geen andere spelers gevonden. Wie in het netwerk luistert, "
                  "verschijnt hier vanzelf.");
    else
        text = tr("Zoeken naar andere spelers...");
    if (m_more)
        text += tr(" Er zijn meer dan %1 spelers gevonden; de lijst toont er %1.").arg(kMaxRows);
    m_status->setText(text);
}

void PlayersDialog::choose()
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    // The first IPv4 copy wins, or the first copy when there is none: of IPv6, IPv4, IPv4 the
    // second is taken.
    std::optional<LanPlayer> best;
    for (const LanPlayer &player : m_copies.value(item->data(Qt::UserRole).toString()))
        if (!best || (isIPv4(player) && !isIPv4(*best)))
            best = player;
    if (!best)
        return;
    m_chosen = best->address;
    accept();
}
