#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct FileContent
{
    QString name;
    QByteArray bytes;
};

// Which file a name stands for and when it last changed: a file replaced or written
// meanwhile has another stamp.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0; // since the epoch
    bool operator==(const FileStamp &) const = default;
};

// The files of the game's working directory. Reading is bounded and never blocks: only
// regular files are read. Writing replaces files whole or not at all.
class WorkingFiles
{
public:
    // Far above anything the game writes.
    static constexpr qint64 kMaxFileSize = 64 * 1024;

    explicit WorkingFiles(QString directory);

    const QString &directory() const { return m_directory; }
    QString path(const QString &name) const;
    bool exists(const QString &name) const;
    // Nothing when the name stands for no file.
    std::optional<FileStamp> stamp(const QString &name) const;

    // The whole file. Throws IoError: "File not found", "File access denied" (also for a
    // directory), or a message of its own for a file larger than maxBytes or one that is
    // no regular file (a pipe, a device).
    QByteArray read(const QString &name, qint64 maxBytes = kMaxFileSize) const;
    // The same without an exception: the bytes, or why there are none.
    struct FileRead
    {
        std::optional<QByteArray> bytes;
        QString error; // without bytes: why, as IoError says it
        // Without bytes: the file was opened and is larger than maxBytes, so its contents
        // are known not to be the game's; else it could not be read at all.
        bool tooLarge = false;
    };
    FileRead tryRead(const QString &name, qint64 maxBytes = kMaxFileSize) const;
    // Nothing where read() would throw, for a caller to whom a missing or unreadable file
    // is an answer, not a failure.
    std::optional<QByteArray> readIfReadable(const QString &name, qint64 maxBytes = kMaxFileSize) const
    {
        return tryRead(name, maxBytes).bytes;
    }
    // The first bytes of the file, at most count; the rest is not read.
    QByteArray readStart(const QString &name, qint64 count) const;

    // Writes every file whole or not at all: each goes to a temporary file beside it,
    // and the old files are replaced only after all temporaries are complete. A file
    // that exists and is read-only, or a directory in a file's place, fails with
    // "File access denied", and a symbolic link in a file's place with a message of its
    // own, before any file is replaced. Throws IoError; never leaves a temporary file
    // behind.
    void writeWhole(const std::vector<FileContent> &files) const;
    // Removes the file, or a link in its place; nothing when there is none.
    void remove(const QString &name) const;

private:
    FileRead readBounded(const QString &name, qint64 maxBytes, bool refuseLarger) const;

    QString m_directory;
};

// The player-facing text of a system error number: "File not found",
// "File access denied", "Disk full" or "I/O error %d".
QString ioMessage(int errorNumber);
