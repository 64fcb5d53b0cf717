/*
 * E.g. folder "/opt/g" and "agree.dat" give "/opt/g/agree.dat"; the folder is read again on each
 * call.
 */
#include "app/ProgramFilePath.h"

#include "app/AppInfo.h"

QString ProgramFilePath(const QString& fileName) {
    return AppInfo::programFolder() + QLatin1Char('/') + fileName;
}
