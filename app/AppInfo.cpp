/*
 * Keeps the title and program folder in function-local statics created on first use, and builds
 * the version from compile-time constants.
 */
#include "app/AppInfo.h"

#include <QCoreApplication>

namespace {

QString& storedTitle() {
    static QString title = QStringLiteral("Gleanery");
    return title;
}

QString& storedFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString AppInfo::title() {
    return storedTitle();
}

void AppInfo::setTitle(const QString& title) {
    storedTitle() = title;
}

QString AppInfo::programFolder() {
    // An empty folder counts as unset, so the first read caches the executable's directory.
    if (storedFolder().isEmpty())
        storedFolder() = QCoreApplication::applicationDirPath();
    return storedFolder();
}

void AppInfo::setProgramFolder(const QString& folder) {
    storedFolder() = folder;
}

AppVersion AppInfo::version() {
    return {GLEANERY_VERSION_MAJOR, GLEANERY_VERSION_MINOR, GLEANERY_VERSION_REVISION};
}
