#pragma once

#include "platform/Pictures.h"

// Loads pictures from files anew at every call, decoding no more of each than is shown where
// the file's kind allows.
class FilePictures : public Pictures {
public:
    QImage load(const QString& path, const QSize& shown) override;
};
