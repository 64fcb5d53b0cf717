#pragma once

#include <QString>
#include <QtGlobal>

struct AppVersion {
    quint16 major;
    quint16 minor;
    quint16 revision;
};

// The process-wide application record.
class AppInfo {
public:
    // "Gleanery" from start-up until the main frame sets "Gleanery Hunt".
    static QString title();
    static void setTitle(const QString& title);

    // The folder that holds the executable, where every data file and picture lives.
    static QString programFolder();
    static void setProgramFolder(const QString& folder);

    static AppVersion version();
};
