#include "platform/FilePictures.h"

#include "platform/BmpFile.h"
#include "platform/RegularFile.h"
#include "platform/RuntimeError.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

const QString kInvalidPicture = QStringLiteral("Invalid picture");
const QString kOutOfMemory = QStringLiteral("Out of memory");

// The most memory one picture may take once decoded, and the largest BMP file read: far above
// an ordinary photo (a 4000 x 3000 one takes 46 MiB), far below what would strain the machine.
constexpr int kMaxPictureMiB = 100;
constexpr qint64 kMaxPictureBytes = qint64(kMaxPictureMiB) * 1024 * 1024;

qint64 decodedBytes(const QSize& size, int depth) {
    if (size.isEmpty())
        return 0;
    const qint64 rowBytes = (qint64(size.width()) * depth + 31) / 32 * 4;
    return rowBytes * size.height();
}

void checkDecodedSize(const QSize& size, int depth, const QString& path) {
    if (decodedBytes(size, depth) > kMaxPictureBytes)
        throw RuntimeError(kOutOfMemory, path);
}

int depthOf(QImage::Format format) {
    return format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
}

// Indices past a picture's colour table show its first colour, so that painting never reads
// past the table.
void fillColourTable(QImage& image) {
    if (image.format() != QImage::Format_Indexed8 && image.format() != QImage::Format_Mono &&
        image.format() != QImage::Format_MonoLSB)
        return;
    QList<QRgb> table = image.colorTable();
    const qsizetype entries = qsizetype(1) << image.depth();
    if (table.size() >= entries)
        return;
    const QRgb first = table.isEmpty() ? qRgb(0, 0, 0) : table.first();
    while (table.size() < entries)
        table.append(first);
    image.setColorTable(table);
}

// Reads with the toolkit's reader, no more than the part shown where the reader can tell the
// picture's size. With startBlank, the reader fills an image whose every pixel starts as 0, the
// first colour of a table, so that a pixel the file never sets (a run-length stream that ends
// early) shows that colour instead of whatever memory held.
QImage readWith(QImageReader& reader, const QString& path, const QSize& shown, bool startBlank) {
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    checkDecodedSize(size, depthOf(format), path);
    // A reader that cannot tell the size beforehand still stops at the same bound.
    QImageReader::setAllocationLimit(kMaxPictureMiB);
    QImage image;
    if (!size.isEmpty()) {
        if (const QSize part = size.boundedTo(shown); !part.isEmpty())
            reader.setClipRect(QRect(QPoint(0, 0), part));
        if (startBlank && format != QImage::Format_Invalid) {
            image = QImage(size, format);
            image.fill(0);
        }
    }
    if (!reader.read(&image)) {
        if (reader.error() == QImageReader::DeviceError)
            throw RuntimeError(Failure::kPermissionDenied, path);
        throw RuntimeError(kInvalidPicture, path);
    }
    fillColourTable(image);
    return image;
}

// A BMP file's headers are checked against its size before anything else is read. Of the
// plain kind, only the rows shown are read and decoded, directly: the toolkit's reader spends
// most of a small picture's load choosing and setting up a handler. Any other kind is read
// whole once and decoded from memory.
QImage loadBmp(QFile& file, const QString& path, const QSize& shown) {
    const qint64 fileSize = file.size();
    if (fileSize > kMaxPictureBytes)
        throw RuntimeError(kOutOfMemory, path);
    const std::optional<BmpFile> bmp = BmpFile::parse(file.peek(BmpFile::kHeadSize));
    // The toolkit's reader fills in missing pixel rows and reports success, so a file shorter
    // than its headers say is refused here.
    if (!bmp || fileSize < bmp->claimedSize())
        throw RuntimeError(kInvalidPicture, path);
    checkDecodedSize(bmp->size(), bmp->decodedDepth(), path);

    if (bmp->isPlain(fileSize)) {
        const QSize part = bmp->size().boundedTo(shown);
        if (part.isEmpty())
            return QImage();
        const BmpFile::Span rows = bmp->topRows(part.height());
        QByteArray bytes;
        if (file.seek(rows.offset))
            bytes = file.read(rows.length);
        if (bytes.size() != rows.length)
            throw RuntimeError(Failure::kPermissionDenied, path);
        const QImage image = bmp->decodePlain(bytes, part);
        if (image.isNull())
            throw RuntimeError(kOutOfMemory, path);
        return image;
    }

    QBuffer buffer;
    buffer.setData(file.read(fileSize));
    if (file.error() != QFileDevice::NoError)
        throw RuntimeError(Failure::kPermissionDenied, path);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    return readWith(reader, path, shown, true);
}

} // namespace

QImage FilePictures::load(const QString& path, const QSize& shown) {
    QFile file;
    RegularFile::openForReadingOrRaise(path, file);
    char magic[2];
    if (file.peek(magic, sizeof magic) == sizeof magic && magic[0] == 'B' && magic[1] == 'M')
        return loadBmp(file, path, shown);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    return readWith(reader, path, shown, false);
}
