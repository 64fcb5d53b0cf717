/*
 * Builds the message once and keeps its UTF-8 bytes, so what() stays valid for the exception's
 * lifetime.
 */
#include "platform/RuntimeError.h"

RuntimeError::RuntimeError(QString failure, QString path)
    : m_failure(std::move(failure))
    , m_path(std::move(path))
    , m_what(message().toUtf8()) {}

QString RuntimeError::message() const {
    // An empty path gives the failure alone; otherwise, for example, "File not found: a.txt".
    if (m_path.isEmpty())
        return m_failure;
    return QStringLiteral("%1: %2").arg(m_failure, m_path);
}

const char* RuntimeError::what() const noexcept {
    return m_what.constData();
}
