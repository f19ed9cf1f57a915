#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QTimer>

class PortMapping;
class QVBoxLayout;

// "Mijn adres": what to give the other player to connect to this copy, each address with
// a button that copies it: the router's external address, this computer's own addresses,
// and the port it listens on. It follows the router's answers while it is open.
class AddressDialog : public QDialog
{
    Q_OBJECT

public:
    // addresses: this computer's own, as networkAddresses() gives them.
    AddressDialog(PortMapping &mapping, QList<QHostAddress> addresses, QWidget *parent = nullptr);

    // This computer's addresses another player can reach: IPv4, and global IPv6, none of
    // them link-local.
    static QList<QHostAddress> networkAddresses();

    // The least time between two refreshes of the window.
    static constexpr int kRefreshMs = 1000;

private:
    void refresh();
    void addAddressRow(QVBoxLayout *layout, const QString &name, const QString &address);
    void addTextRow(QVBoxLayout *layout, const QString &name, const QString &text);

    PortMapping &m_mapping;
    const QList<QHostAddress> m_addresses;
    QWidget *m_rows = nullptr;
    QTimer m_refreshSoon;
    QElapsedTimer m_sinceRefresh;
};
