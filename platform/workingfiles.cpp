#include "platform/workingfiles.h"

#include "rules/gameerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <memory>

QString ioMessage(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("File not found");
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return QStringLiteral("File access denied");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Disk full");
    default:
        return QStringLiteral("I/O error %1").arg(errorNumber);
    }
}

namespace {

// Qt reports a failed write without its cause; errno still holds it, and the player's
// message ("I/O error 27", "Disk full") depends on it.
[[noreturn]] void throwErrno(int fallback)
{
    throw IoError(ioMessage(errno != 0 ? errno : fallback));
}

// Read-only files and directories are refused before anything is written: a rename
// would otherwise replace a file the user protected, even for root.
void checkReplaceable(const QFileInfo &file)
{
    if (!file.exists())
        return;
    if (file.isDir() || !(file.permissions() & QFileDevice::WriteOwner) || !file.isWritable())
        throw IoError(ioMessage(EACCES));
}

} // namespace

WorkingFiles::WorkingFiles(QString directory) : m_directory(std::move(directory)) {}

QString WorkingFiles::path(const QString &name) const
{
    return QDir(m_directory).filePath(name);
}

bool WorkingFiles::exists(const QString &name) const
{
    return QFileInfo::exists(path(name));
}

QByteArray WorkingFiles::read(const QString &name, qint64 maxBytes) const
{
    return readBounded(name, maxBytes, true);
}

QByteArray WorkingFiles::readStart(const QString &name, qint64 count) const
{
    return readBounded(name, count, false);
}

QByteArray WorkingFiles::readBounded(const QString &name, qint64 maxBytes, bool refuseLarger) const
{
    const QFileInfo info(path(name));
    if (!info.exists())
        throw IoError(ioMessage(ENOENT));
    if (info.isDir() || !info.isReadable())
        throw IoError(ioMessage(EACCES));
    // A pipe or a device could block or never end.
    if (!info.isFile())
        throw IoError(QStringLiteral("Het bestand \"%1\" is geen gewoon bestand.").arg(name));
    const QString tooLarge = QStringLiteral("Het bestand \"%1\" is te groot: meer dan %2 bytes.")
                                 .arg(name)
                                 .arg(maxBytes);
    if (refuseLarger && info.size() > maxBytes)
        throw IoError(tooLarge);

    QFile file(info.filePath());
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throwErrno(EACCES);
    // One byte more than allowed tells a file that grew meanwhile.
    errno = 0;
    const QByteArray data = file.read(refuseLarger ? maxBytes + 1 : maxBytes);
    if (file.error() != QFileDevice::NoError)
        throwErrno(EIO);
    if (data.size() > maxBytes)
        throw IoError(tooLarge);
    return data;
}

void WorkingFiles::writeWhole(const std::vector<FileContent> &files) const
{
    std::vector<std::unique_ptr<QSaveFile>> pending;
    for (const FileContent &f : files) {
        checkReplaceable(QFileInfo(path(f.name)));
        auto save = std::make_unique<QSaveFile>(path(f.name));
        errno = 0;
        if (!save->open(QIODevice::WriteOnly))
            throwErrno(EACCES);
        errno = 0;
        if (save->write(f.bytes) != f.bytes.size() || !save->flush())
            throwErrno(EIO);
        pending.push_back(std::move(save));
    }
    // Every temporary is complete: now replace the old files. A QSaveFile that is not
    // committed removes its temporary when it is destroyed.
    for (auto &save : pending) {
        errno = 0;
        if (!save->commit())
            throwErrno(EIO);
    }
}
