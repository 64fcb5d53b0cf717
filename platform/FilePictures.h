#pragma once

#include "platform/Pictures.h"

// Loads pictures from files with the toolkit's image readers, anew at every call.
class FilePictures : public Pictures {
public:
    QImage load(const QString& path) override;
};
