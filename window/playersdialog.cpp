#include "window/playersdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// An IPv4 address comes first: it is the one most players recognise in "host.txt".
bool isIPv4(const LanPlayer &player)
{
    return !player.address.startsWith(u'[');
}

} // namespace

PlayersDialog::PlayersDialog(LanPlayers &players, QWidget *parent) : QDialog(parent), m_players(players)
{
    setObjectName(QStringLiteral("PlayersDialog"));
    setWindowTitle(QStringLiteral("Spelers in het netwerk"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_status->setWordWrap(true);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PlayerList"));
    m_list->setAccessibleName(QStringLiteral("Gevonden spelers"));
    m_list->setMinimumSize(m_list->fontMetrics().averageCharWidth() * 48, m_list->fontMetrics().height() * 6);
    m_status->setBuddy(m_list);

    auto *buttons = new QDialogButtonBox(this);
    m_connect = buttons->addButton(QStringLiteral("&Verbinden"), QDialogButtonBox::AcceptRole);
    m_connect->setObjectName(QStringLiteral("ConnectButton"));
    m_connect->setDefault(true);
    m_connect->setEnabled(false);
    QPushButton *close = buttons->addButton(QStringLiteral("Sluiten"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(m_connect, &QPushButton::clicked, this, &PlayersDialog::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &PlayersDialog::choose);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_connect->setEnabled(row >= 0 && !m_found.isEmpty()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_list);
    layout->addWidget(buttons);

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

void PlayersDialog::found(const LanPlayer &player)
{
    m_found.removeIf([&](const LanPlayer &known) { return known.key == player.key; });
    m_found << player;
    showPlayers();
}

void PlayersDialog::lost(const QString &key)
{
    if (m_found.removeIf([&](const LanPlayer &known) { return known.key == key; }) > 0)
        showPlayers();
}

void PlayersDialog::settled()
{
    m_settled = true;
    updateStatus();
}

void PlayersDialog::unavailable(const QString &reason)
{
    m_unavailable = true;
    m_found.clear();
    showPlayers();
    m_status->setText(QStringLiteral("Zoeken in het netwerk is niet beschikbaar: %1.").arg(reason));
}

void PlayersDialog::showPlayers()
{
    const QString selected = m_list->currentItem() ? m_list->currentItem()->text() : QString();
    QStringList names;
    for (const LanPlayer &player : std::as_const(m_found))
        if (!names.contains(player.name))
            names << player.name;
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::localeAwareCompare(a, b) < 0;
    });

    m_list->clear();
    for (const QString &name : names) {
        QStringList addresses;
        for (const LanPlayer &player : std::as_const(m_found))
            if (player.name == name)
                addresses << player.address;
        auto *item = new QListWidgetItem(name, m_list);
        item->setToolTip(addresses.join(u'\n'));
        if (name == selected)
            m_list->setCurrentItem(item);
    }
    if (!m_list->currentItem() && m_list->count() == 1)
        m_list->setCurrentRow(0);
    m_connect->setEnabled(m_list->currentItem() != nullptr);
    updateStatus();
}

void PlayersDialog::updateStatus()
{
    if (m_unavailable)
        return;
    if (m_list->count() > 0)
        m_status->setText(QStringLiteral("Kies een speler en klik op Verbinden."));
    else if (m_settled)
        m_status->setText(QStringLiteral("Nog geen andere spelers gevonden. Wie in het netwerk luistert, "
                                         "verschijnt hier vanzelf."));
    else
        m_status->setText(QStringLiteral("Zoeken naar andere spelers..."));
}

void PlayersDialog::choose()
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    std::optional<LanPlayer> best;
    for (const LanPlayer &player : std::as_const(m_found))
        if (player.name == item->text() && (!best || (isIPv4(player) && !isIPv4(*best))))
            best = player;
    if (!best)
        return;
    m_chosen = best->address;
    accept();
}
