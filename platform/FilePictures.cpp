#include "platform/FilePictures.h"

#include "platform/BmpFile.h"
#include "platform/RegularFile.h"
#include "platform/RuntimeError.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <limits>

namespace {

const QString kInvalidPicture = QStringLiteral("Invalid picture");
const QString kOutOfMemory = QStringLiteral("Out of memory");

// The most memory one picture may take once decoded, and the largest picture file read: far
// above an ordinary photo (a 4000 x 3000 one takes 46 MiB), far below what would strain the
// machine.
constexpr int kMaxPictureMiB = 100;
constexpr qint64 kMaxPictureBytes = qint64(kMaxPictureMiB) * 1024 * 1024;
constexpr qint64 kSaturated = std::numeric_limits<qint64>::max();

// Bytes of the decoded picture; saturates instead of overflowing, since anything that large
// is refused anyway.
qint64 decodedBytes(const QSize& size, int depth) {
    if (size.isEmpty())
        return 0;
    const qint64 rowBytes = (qint64(size.width()) * depth + 31) / 32 * 4;
    return rowBytes > kSaturated / size.height() ? kSaturated : rowBytes * size.height();
}

void checkDecodedSize(const QSize& size, int depth, const QString& path) {
    if (decodedBytes(size, depth) > kMaxPictureBytes)
        throw RuntimeError(kOutOfMemory, path);
}

// What is known of a picture before it is decoded; an unknown format counts as true colour.
struct Header {
    QSize size;
    QImage::Format format = QImage::Format_Invalid;

    int depth() const {
        return format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    }
};

// The format the reader's handler reports, once it has read the header; a value outside the
// toolkit's formats counts as unknown.
QImage::Format formatOf(QImageReader& reader) {
    const int format = reader.imageFormat();
    return format > QImage::Format_Invalid && format < QImage::NImageFormats
               ? QImage::Format(format)
               : QImage::Format_Invalid;
}

// The header as the reader reads it. A handler that cannot read a header may leave its
// format unset, so the format is asked for only once a size shows that the header was read.
Header headerOf(QImageReader& reader) {
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    if (size.isEmpty())
        return {};
    return {size, formatOf(reader)};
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

// Reads with the toolkit's reader, no more than the part shown where the header gives the
// picture's size. With startBlank, the reader fills an image whose every pixel starts as 0,
// the first colour of a table, so that a pixel the file never sets (a run-length stream that
// ends early) shows that colour instead of whatever memory held.
QImage readWith(QImageReader& reader, const Header& header, const QString& path, const QSize& shown,
                bool startBlank) {
    checkDecodedSize(header.size, header.depth(), path);
    // A reader that cannot tell the size beforehand still stops at the same bound.
    QImageReader::setAllocationLimit(kMaxPictureMiB);
    QImage image;
    if (!header.size.isEmpty()) {
        if (const QSize part = header.size.boundedTo(shown); !part.isEmpty())
            reader.setClipRect(QRect(QPoint(0, 0), part));
        if (startBlank && header.format != QImage::Format_Invalid) {
            image = QImage(header.size, header.format);
            image.fill(0);
        }
    }
    if (!reader.read(&image))
        throw RuntimeError(kInvalidPicture, path);
    // A picture whose size the header did not give is cut to the part shown once read.
    if (image.width() > shown.width() || image.height() > shown.height())
        image = image.copy(QRect(QPoint(0, 0), shown) & image.rect());
    fillColourTable(image);
    return image;
}

// Reads the rest of the file from where it stands. A read that ends early without an error
// means the file changed while it was read, which leaves no picture to show.
QByteArray readExactly(QFile& file, qint64 length, const QString& path) {
    const QByteArray bytes = file.read(length);
    if (file.error() != QFileDevice::NoError)
        throw RuntimeError(Failure::kPermissionDenied, path);
    if (bytes.size() != length)
        throw RuntimeError(kInvalidPicture, path);
    return bytes;
}

// Whether the bytes are a PNG file whose every chunk, up to its end chunk, lies inside it:
// libpng allocates what a chunk's length claims before it reads the chunk.
bool pngChunksFit(QByteArrayView bytes) {
    constexpr qsizetype kSignatureSize = 8;
    constexpr qsizetype kChunkOverhead = 12; // length, type and check value
    constexpr quint32 kMaxChunkLength = 0x7fffffff;
    qsizetype at = kSignatureSize;
    while (bytes.size() - at >= kChunkOverhead) {
        const quint32 length = qFromBigEndian<quint32>(bytes.data() + at);
        if (length > kMaxChunkLength || qint64(length) > bytes.size() - at - kChunkOverhead)
            return false;
        if (bytes.sliced(at + 4, 4) == "IEND")
            return true;
        at += kChunkOverhead + qsizetype(length);
    }
    // A file cut inside a chunk header or before its end chunk: the reader decides.
    return true;
}

bool isPng(QByteArrayView bytes) {
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

// Opens a reader on the file's bytes, read whole into memory: a file that changes while the
// reader decodes it cannot mislead the reader.
QImage readFromMemory(const QByteArray& bytes, const QString& path, const QSize& shown,
                      const char* format, const std::optional<BmpFile>& bmp) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    Header header = headerOf(reader);
    // The toolkit reports a top-down picture's height as negative; the size is the headers'.
    if (bmp && !bmp->size().isEmpty())
        header.size = bmp->size();
    return readWith(reader, header, path, shown, bmp.has_value());
}

// A BMP file's headers are checked against its size before anything else is read. Of the
// plain kind, only the rows shown are read and decoded, directly: the toolkit's reader spends
// most of a small picture's load choosing and setting up a handler. Any other kind is read
// whole once and decoded from memory, its headers checked again on the bytes decoded.
QImage loadBmp(QFile& file, qint64 fileSize, const QString& path, const QSize& shown) {
    const auto check = [&](const std::optional<BmpFile>& bmp, qint64 size) {
        // The toolkit's reader fills in missing pixel rows and reports success, so a file
        // shorter than its headers say is refused here. Rows stored from the top are not
        // allowed with run-length encoding, whose rows the toolkit then leaves unset.
        if (!bmp || size < bmp->claimedSize() || (bmp->isTopDown() && bmp->isRunLength()))
            throw RuntimeError(kInvalidPicture, path);
        checkDecodedSize(bmp->size(), bmp->decodedDepth(), path);
    };
    const std::optional<BmpFile> headers = BmpFile::parse(file.peek(BmpFile::kHeadSize));
    check(headers, fileSize);

    if (headers->isPlain(fileSize)) {
        const QSize part = headers->size().boundedTo(shown);
        if (part.isEmpty())
            return QImage();
        const BmpFile::Span rows = headers->topRows(part.height());
        if (!file.seek(rows.offset))
            throw RuntimeError(kInvalidPicture, path);
        const QImage image = headers->decodePlain(readExactly(file, rows.length, path), part);
        if (image.isNull())
            throw RuntimeError(kOutOfMemory, path);
        return image;
    }

    const QByteArray bytes = readExactly(file, fileSize, path);
    const std::optional<BmpFile> bmp = BmpFile::parse(bytes);
    check(bmp, bytes.size());
    return readFromMemory(bytes, path, shown, "bmp", bmp);
}

} // namespace

QImage FilePictures::load(const QString& path, const QSize& shown) {
    QFile file;
    RegularFile::openForReadingOrRaise(path, file);
    const qint64 fileSize = file.size();
    if (fileSize > kMaxPictureBytes)
        throw RuntimeError(kOutOfMemory, path);
    char magic[2];
    if (file.peek(magic, sizeof magic) == sizeof magic && magic[0] == 'B' && magic[1] == 'M')
        return loadBmp(file, fileSize, path, shown);
    const QByteArray bytes = readExactly(file, fileSize, path);
    if (isPng(bytes) && !pngChunksFit(bytes))
        throw RuntimeError(kInvalidPicture, path);
    return readFromMemory(bytes, path, shown, nullptr, std::nullopt);
}
