#pragma once

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

// A regular file in memory that each input replaces, reached through a path like any file
// of the program folder, so the readers open it as they open agree.dat.
class MemoryFile {
public:
    MemoryFile()
        : m_fd(::memfd_create("fuzz-input", MFD_CLOEXEC))
        , m_path(QStringLiteral("/proc/self/fd/%1").arg(m_fd)) {}
    ~MemoryFile() { ::close(m_fd); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool isValid() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }

    bool fill(const uint8_t* data, size_t size) {
        if (::ftruncate(m_fd, 0) != 0)
            return false;
        size_t written = 0;
        while (written < size) {
            const ssize_t count = ::pwrite(m_fd, data + written, size - written, off_t(written));
            if (count <= 0)
                return false;
            written += size_t(count);
        }
        return true;
    }

private:
    int m_fd;
    QString m_path;
};
