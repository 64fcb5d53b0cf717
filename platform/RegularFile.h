#pragma once

#include <QFile>
#include <QString>

// Opens files for reading only when they are regular files once links are followed, so that
// no read waits on a writer (a FIFO) or runs on without end (a device such as /dev/zero).
namespace RegularFile {

enum class Status { Opened, Missing, NotRegular, Denied };

// Opens the path read-only into file without ever blocking; file keeps the path as its name.
// On any status but Opened the file stays closed.
Status openForReading(const QString& path, QFile& file);

// Opens as openForReading does; on any status but Opened raises the RuntimeError that names
// the path: "File not found", "Path/File access error" or "Permission denied".
void openForReadingOrRaise(const QString& path, QFile& file);

} // namespace RegularFile
