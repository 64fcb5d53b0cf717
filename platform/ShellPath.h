#pragma once

#include <QString>

// Paths handed to the shell are written as the registry holds them, with "\" between
// folders; this file system separates them with "/".
namespace ShellPath {

// The path with each "\" made "/". Raises a RuntimeError for a malformed path: one that
// holds a NUL character, which no file name can.
QString local(const QString& path);

} // namespace ShellPath
