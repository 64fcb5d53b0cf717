#pragma once

#include "app/AppInfo.h"

#include <QString>

// "Version " then major, minor and revision as plain decimals joined by ".".
QString BuildVersionText(const AppVersion& version);
// The same, read from AppInfo each time.
QString BuildVersionText();
