#include "platform/FilePictures.h"

#include "platform/RegularFile.h"
#include "platform/RuntimeError.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

const QString kInvalidPicture = QStringLiteral("Invalid picture");

// The parts of a BMP file's headers that say how long the file is.
constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kCoreHeaderSize = 12;
constexpr qsizetype kInfoHeaderSize = 40;
constexpr quint32 kUncompressed = 0;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
constexpr quint32 kBitFields = 3;
constexpr quint32 kJpeg = 4;
constexpr quint32 kPng = 5;
constexpr quint32 kAlphaBitFields = 6;

template <typename T> T field(QByteArrayView head, qsizetype offset) {
    return qFromLittleEndian<T>(head.data() + offset);
}

// Bytes of rows of bits each padded to a multiple of four bytes; saturates instead of
// overflowing, since any result beyond a real file's size already marks it as short.
qint64 rowsSize(qint64 width, qint64 height, qint64 bitCount) {
    constexpr qint64 kSaturated = std::numeric_limits<qint64>::max();
    const qint64 stride = (std::abs(width) * bitCount + 31) / 32 * 4;
    const qint64 rows = std::abs(height);
    if (stride != 0 && rows > kSaturated / stride)
        return kSaturated;
    return stride * rows;
}

// The least size that a BMP file's own headers give it: the file size it records, and the
// end of its pixel data. 0 for a file that does not begin like a BMP file.
qint64 bmpClaimedSize(QByteArrayView head) {
    if (head.size() < kFileHeaderSize + 4 || !head.startsWith("BM"))
        return 0;
    const qint64 recordedSize = field<quint32>(head, 2);
    const qint64 pixelOffset = field<quint32>(head, 10);
    const qint64 infoSize = field<quint32>(head, kFileHeaderSize);
    qint64 claimed = std::max({recordedSize, kFileHeaderSize + infoSize, pixelOffset});
    qint64 pixelBytes = 0;
    if (infoSize == kCoreHeaderSize && head.size() >= kFileHeaderSize + kCoreHeaderSize) {
        pixelBytes =
            rowsSize(field<quint16>(head, 18), field<quint16>(head, 20), field<quint16>(head, 24));
    } else if (infoSize >= kInfoHeaderSize && head.size() >= kFileHeaderSize + kInfoHeaderSize) {
        const qint64 width = field<qint32>(head, 18);
        const qint64 height = field<qint32>(head, 22);
        const qint64 bitCount = field<quint16>(head, 28);
        const quint32 compression = field<quint32>(head, 30);
        const qint64 imageSize = field<quint32>(head, 34);
        if (compression == kUncompressed || compression == kBitFields ||
            compression == kAlphaBitFields)
            pixelBytes = rowsSize(width, height, bitCount);
        else if (compression == kRle8 || compression == kRle4 || compression == kJpeg ||
                 compression == kPng)
            pixelBytes = imageSize;
    }
    if (pixelBytes > std::numeric_limits<qint64>::max() - pixelOffset)
        return std::numeric_limits<qint64>::max();
    return std::max(claimed, pixelOffset + pixelBytes);
}

} // namespace

QImage FilePictures::load(const QString& path) {
    QFile file;
    RegularFile::openForReadingOrRaise(path, file);
    // The toolkit's BMP reader fills in missing pixel rows and reports success, so a file
    // shorter than its headers say is refused here.
    constexpr qint64 kHeadSize = kFileHeaderSize + kInfoHeaderSize;
    const QByteArray head = file.peek(kHeadSize);
    if (file.size() < bmpClaimedSize(head))
        throw RuntimeError(kInvalidPicture, path);

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (reader.error() == QImageReader::DeviceError)
            throw RuntimeError(Failure::kPermissionDenied, path);
        throw RuntimeError(kInvalidPicture, path);
    }
    return image;
}
