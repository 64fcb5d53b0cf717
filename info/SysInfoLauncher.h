#pragma once

#include <QString>
#include <QtGlobal>

// Starts the operating system's System Information tool, found through the registry, or
// says that it is unavailable.
class SysInfoLauncher {
public:
    // The System Info button's work: each call looks everything up anew. It shows "System
    // Information Is Unavailable At This Time" when it cannot start the tool, and lets no
    // error out.
    static void StartSysInfo();

    // Reads the value SubKeyRef of the key KeyName under KeyRoot as text into KeyVal: text
    // as it is, a 32-bit number in decimal, any other type leaving KeyVal as it was. False,
    // with KeyVal empty, when the key cannot be opened or the value not read. Raises a
    // RuntimeError for a value that fills the whole buffer with no zero byte.
    static bool GetKeyValue(quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                            QString& KeyVal);
};
