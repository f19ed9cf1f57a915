#include "files/workingfiles.h"

#include "rules/gameerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <QCoreApplication>
#include <QScopeGuard>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString ioMessage(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        return QCoreApplication::translate("Files", "File not found");
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return QCoreApplication::translate("Files", "File access denied");
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("Files", "Disk full");
    default:
        return QCoreApplication::translate("Files", "I/O error %1").arg(errorNumber);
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
    // A link, dangling or not, would have the file written wherever it points.
    if (file.isSymLink())
        throw IoError(
            QCoreApplication::translate("Files", "%1 is een symbolische koppeling: Kodarix schrijft er niet doorheen.")
                .arg(file.fileName()));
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

std::optional<FileStamp> WorkingFiles::stamp(const QString &name) const
{
    struct stat info {};
    if (::stat(QFile::encodeName(path(name)).constData(), &info) != 0)
        return std::nullopt;
    return FileStamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                     qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

QByteArray WorkingFiles::read(const QString &name, qint64 maxBytes) const
{
    FileRead read = readBounded(name, maxBytes, true);
    if (!read.bytes)
        throw IoError(read.error);
    return *read.bytes;
}

WorkingFiles::FileRead WorkingFiles::tryRead(const QString &name, qint64 maxBytes) const
{
    return readBounded(name, maxBytes, true);
}

QByteArray WorkingFiles::readStart(const QString &name, qint64 count) const
{
    FileRead read = readBounded(name, count, false);
    if (!read.bytes)
        throw IoError(read.error);
    return *read.bytes;
}

WorkingFiles::FileRead WorkingFiles::readBounded(const QString &name, qint64 maxBytes, bool refuseLarger) const
{
    const auto failed = [](const QString &error) { return FileRead{std::nullopt, error}; };
    // Opened first, then checked: the descriptor is what gets read, whatever replaces the
    // name meanwhile. O_NONBLOCK keeps a pipe without a writer from holding up open().
    const QByteArray encoded = QFile::encodeName(path(name));
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(ioMessage(errno));
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return failed(ioMessage(errno));
    if (S_ISDIR(info.st_mode))
        return failed(ioMessage(EISDIR));
    // A pipe or a device could block or never end.
    if (!S_ISREG(info.st_mode))
        return failed(QCoreApplication::translate("Files", "Het bestand \"%1\" is geen gewoon bestand.").arg(name));
    const QString tooLarge = QCoreApplication::translate("Files", "Het bestand \"%1\" is te groot: meer dan %2 bytes.")
                                 .arg(name)
                                 .arg(maxBytes);
    if (refuseLarger && info.st_size > maxBytes)
        return {std::nullopt, tooLarge, true};

    // One byte more than allowed tells a file that grew meanwhile.
    const qint64 wanted = refuseLarger ? maxBytes + 1 : maxBytes;
    QByteArray data(wanted, Qt::Uninitialized);
    qint64 got = 0;
    while (got < wanted) {
        const ssize_t n = ::read(fd, data.data() + got, size_t(wanted - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(ioMessage(errno));
        if (n == 0)
            break;
        got += n;
    }
    data.truncate(got);
    if (data.size() > maxBytes)
        return {std::nullopt, tooLarge, true};
    return {data, {}};
}

void WorkingFiles::remove(const QString &name) const
{
    QFile::remove(path(name));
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
