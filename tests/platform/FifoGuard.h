#pragma once

#include <QFile>
#include <QString>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO at the path, with a writer that stands ready for as long as the guard lives: code
// that opens the FIFO for reading and waits on it gets an empty stream at once instead of
// hanging the suite, and code that never opens it leaves the writer to be released here.
class FifoGuard {
public:
    explicit FifoGuard(const QString& path)
        : m_path(QFile::encodeName(path)) {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_made)
            m_writer = std::thread([this] {
                // Blocks until a reader opens the FIFO, then closes: the reader sees its end.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            });
    }
    ~FifoGuard() {
        if (!m_made)
            return;
        // A reader of our own releases a writer still waiting for one.
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_writer.join();
        if (fd >= 0)
            ::close(fd);
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool made() const { return m_made; }

private:
    QByteArray m_path;
    bool m_made = false;
    std::thread m_writer;
};
