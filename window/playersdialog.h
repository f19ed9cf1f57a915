#pragma once

#include "lan/lanplayers.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <optional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Spelers in het netwerk": the other copies found on the network, kept up to date while
// the dialog is open, to pick one to connect to. One row per copy, by name, in order;
// each is added, changed or removed in place, and at most kMaxRows are listed.
class PlayersDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxRows = 500;

    explicit PlayersDialog(LanPlayers &players, QWidget *parent = nullptr);
    ~PlayersDialog() override;

    // The address of the copy the player chose; nothing when the dialog was closed.
    std::optional<QString> chosenAddress() const { return m_chosen; }

private:
    void found(const LanPlayer &player);
    void lost(const QString &key);
    void settled();
    void unavailable(const QString &reason);
    void addRow(const QString &name);
    void updateRow(const QString &name);
    void removeAll();
    void updateStatus();
    void choose();

    LanPlayers &m_players;
    // The addresses found for each copy, by name, in the order found; a copy may be
    // found at several. The rows, by name.
    QHash<QString, QList<LanPlayer>> m_copies;
    QHash<QString, QString> m_nameOfKey;
    QHash<QString, QListWidgetItem *> m_rows;
    // More copies were found than are listed.
    bool m_more = false;
    bool m_settled = false;
    bool m_unavailable = false;
    std::optional<QString> m_chosen;

    QLabel *m_status = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_connect = nullptr;
};
