#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// The player-facing text of a system error number: "File not found",
// "File access denied", "Disk full" or "I/O error %d".
QString ioMessage(int errorNumber);

// Reads a file of the working directory. With maxBytes >= 0 at most that many bytes
// are read. Throws IoError with the message of ioMessage.
QByteArray readFileBytes(const QString &name, qint64 maxBytes = -1);

struct FileContent
{
    QString name;
    QByteArray bytes;
};

// Writes every file whole or not at all: each goes to a temporary file beside it, and
// the old files are replaced by rename only after all temporaries are complete. A file
// that exists and is read-only, or a directory in a file's place, fails with
// "File access denied" before any file is replaced. Throws IoError; never leaves a
// temporary file behind.
void writeFilesWhole(const std::vector<FileContent> &files);
