#pragma once

#include <QImage>
#include <QString>

class Pictures {
public:
    virtual ~Pictures() = default;
    // Reads the picture file anew at every call. Raises a RuntimeError naming the file when
    // it is missing, unreadable or not a picture.
    virtual QImage load(const QString& path) = 0;
};
