#include "platform/FilePictures.h"

#include "platform/RuntimeError.h"

#include <QFileInfo>
#include <QImageReader>

QImage FilePictures::load(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw RuntimeError(QStringLiteral("File not found"), path);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        if (reader.error() == QImageReader::DeviceError || !info.isReadable())
            throw RuntimeError(QStringLiteral("Permission denied"), path);
        throw RuntimeError(QStringLiteral("Invalid picture"), path);
    }
    return image;
}
