#pragma once

#include <QString>

// The path of a data file or picture: the program folder, "/", then the file name.
QString ProgramFilePath(const QString& fileName);
