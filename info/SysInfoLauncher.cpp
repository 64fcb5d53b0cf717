#include "info/SysInfoLauncher.h"

void SysInfoLauncher::StartSysInfo() {}
