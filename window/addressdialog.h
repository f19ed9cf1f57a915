#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QTimer>

class PeerLink;
class PortMapping;
class QLabel;
class QPushButton;
class QVBoxLayout;

// "Mijn adres": what to give the other player to connect to this copy, each address with
// a button that copies it: the router's external address, this computer's own addresses,
// and the port it listens on. It follows the router's answers while it is open. Given
// the peer link, it also names the peer that holds this copy's one place.
class AddressDialog : public QDialog
{
    Q_OBJECT

public:
    // addresses: this computer's own, as networkAddresses() gives them.
    AddressDialog(PortMapping &mapping, QList<QHostAddress> addresses, QWidget *parent = nullptr);

    // Names the peer that holds this copy's one place, beside the window's buttons, with
    // "Weigeren", which drops it and keeps its address out for a minute; it follows the
    // link while the window is open.
    void showServedPeer(PeerLink &link);

    // This computer's addresses another player can reach: IPv4, and global IPv6, none of
    // them link-local.
    static QList<QHostAddress> networkAddresses();

    // The least time between two refreshes of the window.
    static constexpr int kRefreshMs = 1000;

private:
    void refresh();
    void addAddressRow(QVBoxLayout *layout, const QString &name, const QString &address);
    void addTextRow(QVBoxLayout *layout, const QString &name, const QString &text);
    void showPeer();

    PortMapping &m_mapping;
    const QList<QHostAddress> m_addresses;
    QWidget *m_rows = nullptr;
    PeerLink *m_link = nullptr;
    QLabel *m_peer = nullptr;
    QPushButton *m_refuse = nullptr;
    QString m_refused; // the address refused last, while no other peer came
    QTimer m_refreshSoon;
    QElapsedTimer m_sinceRefresh;
};
