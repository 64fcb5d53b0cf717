/*
 * Reads the title on every call, so each caption follows the latest AppInfo::setTitle.
 */
#include "app/AppTitleCaption.h"

#include "app/AppInfo.h"

QString AppTitleCaption::text() const {
    return AppInfo::title();
}
