#pragma once

#include <QString>
#include <exception>

// The failure texts that more than one part of the platform raises.
namespace Failure {
inline const QString kFileNotFound = QStringLiteral("File not found");
inline const QString kPermissionDenied = QStringLiteral("Permission denied");
inline const QString kPathFileAccessError = QStringLiteral("Path/File access error");
} // namespace Failure

// A run-time failure of the file or picture layer: what failed and the file it concerns.
// Handlers never catch it themselves; the event guard turns it into the standard error
// message and ends the program.
class RuntimeError : public std::exception {
public:
    RuntimeError(QString failure, QString path);

    const QString& failure() const { return m_failure; }
    const QString& path() const { return m_path; }

    // The text of the standard error message, naming the failure and the file.
    QString message() const;

    const char* what() const noexcept override;

private:
    QString m_failure;
    QString m_path;
    QByteArray m_what;
};
