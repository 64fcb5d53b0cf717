#include "platform/SequentialFiles.h"

#include "platform/EightBitText.h"
#include "platform/RegularFile.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kBadFileNumber = QStringLiteral("Bad file name or number");
const QString kInputPastEnd = QStringLiteral("Input past end of file");
const QString kDeviceError = QStringLiteral("Device I/O error");
const QString kOutOfStringSpace = QStringLiteral("Out of string space");

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Reads one byte; false at the end of the file.
bool readByte(QFileDevice& file, char& c) {
    return file.getChar(&c);
}

bool peekByte(QFileDevice& file, char& c) {
    return file.peek(&c, 1) == 1;
}

// Consumes a line ending that starts with the byte already read: CR LF counts as one.
void finishLineEnd(QFileDevice& file, char first) {
    char next;
    if (first == '\r' && peekByte(file, next) && next == '\n')
        file.getChar(&next);
}

// Adds a byte to an item or line, within the bound of one input call.
void append(QByteArray& text, char c, const QString& path) {
    if (text.size() >= SequentialFiles::kMaxTextBytes)
        throw RuntimeError(kOutOfStringSpace, path);
    text.append(c);
}

// Why a file could not be opened for output: it is no regular file or it lies in no folder,
// or else it or its folder may not be written.
QString outputFailure(const QString& path) {
    const QFileInfo info(path);
    if ((info.exists() && !info.isFile()) || !info.dir().exists())
        return Failure::kPathFileAccessError;
    return Failure::kPermissionDenied;
}

// The existing regular file, written over its start. Its old bytes are read first, so that a
// write that fails on the way can put them back; it is never emptied first.
class InPlaceFile : public QFile {
public:
    // Opens the file for reading and writing, non-blocking, so that a FIFO in its place never
    // holds the open.
    explicit InPlaceFile(const QString& path)
        : QFile(path) {
        m_fd =
            ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0)
            throw RuntimeError(outputFailure(path), path);
        struct stat info {};
        const int flags = ::fcntl(m_fd, F_GETFL);
        if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || flags == -1 ||
            ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
            fail(outputFailure(path));
        if (info.st_size > SequentialFiles::kMaxTextBytes)
            fail(kOutOfStringSpace);
        m_old.resize(static_cast<qsizetype>(info.st_size));
        if (!transfer(::pread, m_old.data()) ||
            !open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            fail(kDeviceError);
    }

    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;

    // A file dropped before its text is committed gets its old bytes back.
    ~InPlaceFile() override {
        if (m_fd < 0)
            return;
        QFile::close();
        restore();
        ::close(m_fd);
    }

    // Cuts the file to the text written over its start, flushes it to disk and closes it.
    // When any step fails, the old bytes go back in place and the result is false.
    bool commit() {
        const off_t length = pos();
        QFile::close();
        bool done =
            error() == QFileDevice::NoError && ::ftruncate(m_fd, length) == 0 && ::fsync(m_fd) == 0;
        // A second descriptor outlives the close, so that a close that fails can be undone.
        const int spare = done ? ::dup(m_fd) : -1;
        if (spare >= 0) {
            done = ::close(m_fd) == 0;
            m_fd = spare;
        } else {
            done = false;
        }
        if (!done)
            restore();
        ::close(std::exchange(m_fd, -1));
        return done;
    }

private:
    [[noreturn]] void fail(const QString& failure) {
        ::close(std::exchange(m_fd, -1));
        throw RuntimeError(failure, fileName());
    }

    // Reads or writes the old bytes at the start of the file, all of them or until an error.
    template <typename Call, typename Bytes> bool transfer(Call call, Bytes* bytes) const {
        qsizetype done = 0;
        while (done < m_old.size()) {
            const ssize_t moved = call(m_fd, bytes + done, size_t(m_old.size() - done), done);
            if (moved < 0 && errno == EINTR)
                continue;
            if (moved <= 0)
                return false;
            done += moved;
        }
        return true;
    }

    // The file set to the old length, then the old bytes over its start: a kill on the way
    // leaves the new text's first item or the old bytes. A failure here leaves nothing more
    // to try.
    void restore() {
        ::ftruncate(m_fd, static_cast<off_t>(m_old.size()));
        transfer(::pwrite, m_old.constData());
        ::fsync(m_fd);
    }

    int m_fd = -1;
    QByteArray m_old;
};

} // namespace

std::map<int, SequentialFiles::OpenFile>& SequentialFiles::files() {
    static std::map<int, OpenFile> open;
    return open;
}

SequentialFiles::OpenFile& SequentialFiles::openFile(int fileNumber) {
    const auto it = files().find(fileNumber);
    if (it == files().end())
        throw RuntimeError(kBadFileNumber, QString());
    return it->second;
}

void SequentialFiles::close(int fileNumber) {
    const auto it = files().find(fileNumber);
    if (it == files().end())
        return;
    OpenFile file = std::move(it->second);
    files().erase(it);
    bool done = true;
    switch (file.mode) {
    case Mode::Input:
        break;
    case Mode::NewFile:
        // The new text is flushed to disk and then renamed over the old file in one step.
        done = static_cast<QSaveFile&>(*file.device).commit();
        break;
    case Mode::InPlace:
        done = static_cast<InPlaceFile&>(*file.device).commit();
        break;
    }
    if (!done)
        throw RuntimeError(kDeviceError, file.path);
}

void SequentialFiles::openForInput(int fileNumber, const QString& path) {
    close(fileNumber);
    auto file = std::make_unique<QFile>();
    RegularFile::openForReadingOrRaise(path, *file);
    files()[fileNumber] = {std::move(file), path, Mode::Input};
}

void SequentialFiles::openForOutput(int fileNumber, const QString& path) {
    close(fileNumber);
    // Only a regular file is replaced: a folder, a FIFO or a device behind the name, its
    // links followed, stays as it is.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        throw RuntimeError(Failure::kPathFileAccessError, path);
    auto file = std::make_unique<QSaveFile>(path);
    if (file->open(QIODevice::WriteOnly)) {
        files()[fileNumber] = {std::move(file), path, Mode::NewFile};
        return;
    }
    // A folder that takes no new file beside the old one leaves only the old file itself.
    files()[fileNumber] = {std::make_unique<InPlaceFile>(path), path, Mode::InPlace};
}

QString SequentialFiles::inputItem(int fileNumber) {
    const OpenFile& open = openFile(fileNumber);
    QFileDevice& file = *open.device;
    char c = 0;
    do {
        if (!readByte(file, c))
            throw RuntimeError(kInputPastEnd, open.path);
    } while (isBlank(c) || isLineEnd(c));

    QByteArray item;
    if (c == '"') {
        while (readByte(file, c) && c != '"')
            append(item, c, open.path);
        // After the closing quote, the rest of the item up to its separator is dropped.
        while (readByte(file, c) && c != ',' && !isLineEnd(c)) {
        }
        if (isLineEnd(c))
            finishLineEnd(file, c);
        return EightBitText::decode(item);
    }

    bool more = true;
    while (more && c != ',' && !isLineEnd(c)) {
        append(item, c, open.path);
        more = readByte(file, c);
    }
    if (more && isLineEnd(c))
        finishLineEnd(file, c);
    while (!item.isEmpty() && isBlank(item.back()))
        item.chop(1);
    return EightBitText::decode(item);
}

QString SequentialFiles::lineInput(int fileNumber) {
    const OpenFile& open = openFile(fileNumber);
    QFileDevice& file = *open.device;
    if (file.atEnd())
        throw RuntimeError(kInputPastEnd, open.path);
    QByteArray line;
    char c = 0;
    while (readByte(file, c)) {
        if (isLineEnd(c)) {
            finishLineEnd(file, c);
            break;
        }
        append(line, c, open.path);
    }
    return EightBitText::decode(line);
}

bool SequentialFiles::atEnd(int fileNumber) {
    return openFile(fileNumber).device->atEnd();
}

void SequentialFiles::checkGatheredText(int fileNumber, qsizetype size) {
    const OpenFile& open = openFile(fileNumber);
    if (size > kMaxTextBytes)
        throw RuntimeError(kOutOfStringSpace, open.path);
}

void SequentialFiles::printLine(int fileNumber, const QString& text) {
    OpenFile& open = openFile(fileNumber);
    const QByteArray bytes = EightBitText::encode(text) + "\r\n";
    if (open.device->write(bytes) != bytes.size() || !open.device->flush()) {
        const QString path = open.path;
        // Dropping an uncommitted new text leaves the old file untouched; written in place,
        // the file gets its old bytes back.
        files().erase(fileNumber);
        throw RuntimeError(kDeviceError, path);
    }
}
