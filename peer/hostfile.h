#pragma once

#include <QString>

// "host.txt": the last server address, without a line end.

// The first line of "host.txt"; empty when the file is missing, unreadable or empty.
QString readHostFile();
// Writes "host.txt" whole; failures are ignored.
void writeHostFile(const QString &address);

struct HostPort
{
    QString host;
    quint16 port = 1200;
    QString error; // set when the port is not a number from 1 to 65535
};

// "host" or "host:port"; the port is 1200 when none is given.
HostPort parseHostAddress(const QString &address);
