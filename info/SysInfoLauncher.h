#pragma once

#include <QString>
#include <QtGlobal>

// Starts the operating system's System Information tool, found through the registry, or
// says that it is unavailable.
class SysInfoLauncher {
public:
    static void StartSysInfo();
};
