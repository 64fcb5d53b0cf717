#include "platform/RegularFile.h"

#include "platform/RuntimeError.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

Status statusOfOpenError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return Status::Missing;
    case ENXIO:
    case ENODEV:
    case EISDIR:
        return Status::NotRegular;
    default:
        return Status::Denied;
    }
}

} // namespace

Status openForReading(const QString& path, QFile& file) {
    file.setFileName(path);
    // Non-blocking, so that opening a FIFO with no writer returns at once; the type is then
    // checked on the opened descriptor, leaving no gap for the file to be swapped.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return statusOfOpenError(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Status::NotRegular;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::Denied;
    }
    return Status::Opened;
}

void openForReadingOrRaise(const QString& path, QFile& file) {
    switch (openForReading(path, file)) {
    case Status::Opened:
        return;
    case Status::Missing:
        throw RuntimeError(Failure::kFileNotFound, path);
    case Status::NotRegular:
        throw RuntimeError(Failure::kPathFileAccessError, path);
    case Status::Denied:
        throw RuntimeError(Failure::kPermissionDenied, path);
    }
}

} // namespace RegularFile
