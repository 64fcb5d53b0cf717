#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class Pictures {
public:
    virtual ~Pictures() = default;
    // Reads the picture file anew at every call and gives the part of it that a picture box
    // with an inner area of the shown size shows: its top-left corner, at most that large.
    // Raises a RuntimeError naming the file when it is missing, unreadable or not a picture.
    virtual QImage load(const QString& path, const QSize& shown) = 0;
};
