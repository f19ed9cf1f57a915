#include "platform/fileio.h"

#include "platform/error.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

[[noreturn]] void throwErrno(int errorNumber, int fallback)
{
    throw IoError(ioMessage(errorNumber != 0 ? errorNumber : fallback));
}

// A closed descriptor on every way out.
struct Fd
{
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Read-only files and directories are refused before anything is written: a rename
// would otherwise replace a file the user protected, even for root.
void checkReplaceable(const QString &name)
{
    struct stat st {};
    const QByteArray path = QFile::encodeName(name);
    if (::stat(path.constData(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0 || ::access(path.constData(), W_OK) != 0)
        throw IoError(ioMessage(EACCES));
}

} // namespace

QByteArray readFileBytes(const QString &name, qint64 maxBytes)
{
    const QByteArray path = QFile::encodeName(name);
    // Non-blocking so that a named pipe in the file's place cannot hold up the window.
    Fd file{::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0)
        throwErrno(errno, EIO);
    QByteArray data;
    char buffer[4096];
    while (maxBytes < 0 || data.size() < maxBytes) {
        const qint64 want = maxBytes < 0 ? qint64(sizeof buffer)
                                         : std::min<qint64>(sizeof buffer, maxBytes - data.size());
        const ssize_t got = ::read(file.fd, buffer, size_t(want));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(errno == EAGAIN ? EIO : errno, EIO);
        }
        if (got == 0)
            break;
        data.append(buffer, got);
    }
    return data;
}

void writeFilesWhole(const std::vector<FileContent> &files)
{
    std::vector<std::unique_ptr<QSaveFile>> pending;
    for (const FileContent &f : files) {
        checkReplaceable(f.name);
        auto save = std::make_unique<QSaveFile>(f.name);
        errno = 0;
        if (!save->open(QIODevice::WriteOnly))
            throwErrno(errno, EACCES);
        errno = 0;
        if (save->write(f.bytes) != f.bytes.size() || !save->flush())
            throwErrno(errno, EIO);
        pending.push_back(std::move(save));
    }
    // Every temporary is complete: now replace the old files. A QSaveFile that is not
    // committed removes its temporary when it is destroyed.
    for (auto &save : pending) {
        errno = 0;
        if (!save->commit())
            throwErrno(errno, EIO);
    }
}
