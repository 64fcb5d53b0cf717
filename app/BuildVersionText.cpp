/*
 * Formats a version as text, e.g. 2, 10, 0 gives "Version 2.10.0"; the form with no argument reads
 * AppInfo's version first.
 */
#include "app/BuildVersionText.h"

QString BuildVersionText(const AppVersion& version) {
    QString text = QStringLiteral("Version ");
    text += QString::number(version.major) + QLatin1Char('.');
    text += QString::number(version.minor) + QLatin1Char('.');
    text += QString::number(version.revision);
    return text;
}

QString BuildVersionText() {
    return BuildVersionText(AppInfo::version());
}
