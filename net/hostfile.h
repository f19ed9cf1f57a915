#pragma once

#include <QByteArray>
#include <QString>

class WorkingFiles;

// "host.txt" in the working folder keeps the address last connected to, which the game's
// and the chat's next connection offer, without a line end.
inline constexpr const char *kHostFile = "host.txt";

// The address a "host.txt" file holds: its first line, without the line end.
QString hostFileAddress(const QByteArray &bytes);

// The address kept; empty when there is none, or the file cannot be read.
QString storedHostAddress(const WorkingFiles &files);
// Keeps the address for the next time. Throws IoError.
void storeHostAddress(const WorkingFiles &files, const QString &address);
