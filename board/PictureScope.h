#pragma once

#include <QImage>
#include <QLatin1StringView>
#include <QSize>
#include <QString>

#include <vector>

// Opened around one lay-out of the board or one move: each picture file is loaded once for
// all the boxes that show it at one size while the scope lasts. The pictures go with the
// scope, so the next lay-out or move reads every file anew.
class PictureScope {
public:
    PictureScope() = default;
    PictureScope(const PictureScope&) = delete;
    PictureScope& operator=(const PictureScope&) = delete;

    // The part of the program file's picture that a box of the shown inner size shows:
    // loaded from ProgramFilePath through the platform's pictures the first time in this
    // scope, the same picture after that. A failed load raises its error and keeps nothing.
    QImage load(QLatin1StringView fileName, const QSize& shown);

private:
    struct Loaded {
        QString fileName;
        QSize shown;
        QImage picture;
    };
    std::vector<Loaded> m_loaded;
};
