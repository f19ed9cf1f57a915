#pragma once

#include "lan/lanplayers.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

// "Spelers in het netwerk": the other copies found on the network, kept up to date while
// the dialog is open, to pick one to connect to.
class PlayersDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PlayersDialog(LanPlayers &players, QWidget *parent = nullptr);
    ~PlayersDialog() override;

    // The address of the copy the player chose; nothing when the dialog was closed.
    std::optional<QString> chosenAddress() const { return m_chosen; }

private:
    void found(const LanPlayer &player);
    void lost(const QString &key);
    void settled();
    void unavailable(const QString &reason);
    // Shows one row for each copy, by name, keeping the selected one.
    void showPlayers();
    void updateStatus();
    void choose();

    LanPlayers &m_players;
    // Every address found, in the order found; a copy may be found at several.
    QList<LanPlayer> m_found;
    bool m_settled = false;
    bool m_unavailable = false;
    std::optional<QString> m_chosen;

    QLabel *m_status = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_connect = nullptr;
};
