/*
 * Turns a registry-style path into one this file system accepts, refusing any path that holds a
 * NUL.
 */
#include "platform/ShellPath.h"

#include "platform/RuntimeError.h"

namespace ShellPath {

QString local(const QString& path) {
    if (path.contains(QChar(u'\0')))
        throw RuntimeError(QStringLiteral("Bad file name"), path);
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
}

} // namespace ShellPath
