/*
 * Reads the fixed part of a BMP file's headers and answers questions from those fields alone.
 * parse fills the fields; claimedSize and isPlain let a caller check the file's length, topRows
 * locates the rows to read, and decodePlain turns them into an image. Fields are 64-bit so that
 * sums and products of header values can be checked for overflow.
 */
#include "platform/BmpFile.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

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
constexpr qint64 kSaturated = std::numeric_limits<qint64>::max();

template <typename T> T field(QByteArrayView bytes, qsizetype offset) {
    return qFromLittleEndian<T>(bytes.data() + offset);
}

} // namespace

std::optional<BmpFile> BmpFile::parse(QByteArrayView bytes) {
    // Eighteen bytes cover the file header and the four-byte header size that picks the layout;
    // anything shorter, or not starting with "BM", is refused.
    if (bytes.size() < kFileHeaderSize + 4 || !bytes.startsWith("BM"))
        return std::nullopt;
    BmpFile file;
    file.m_recordedSize = field<quint32>(bytes, 2);
    file.m_pixelOffset = field<quint32>(bytes, 10);
    file.m_infoSize = field<quint32>(bytes, kFileHeaderSize);
    // Only a 12-byte core header (16-bit sizes, no compression) or a header of 40 bytes or more is
    // read. Any other size, or too few bytes for it, leaves m_hasInfo false, and the file is still
    // returned with its file-header fields.
    if (file.m_infoSize == kCoreHeaderSize && bytes.size() >= kFileHeaderSize + kCoreHeaderSize) {
        file.m_hasInfo = true;
        file.m_width = field<quint16>(bytes, 18);
        file.m_height = field<quint16>(bytes, 20);
        file.m_planes = field<quint16>(bytes, 22);
        file.m_bitCount = field<quint16>(bytes, 24);
    } else if (file.m_infoSize >= kInfoHeaderSize &&
               bytes.size() >= kFileHeaderSize + kInfoHeaderSize) {
        file.m_hasInfo = true;
        file.m_width = field<qint32>(bytes, 18);
        file.m_height = field<qint32>(bytes, 22);
        file.m_planes = field<quint16>(bytes, 26);
        file.m_bitCount = field<quint16>(bytes, 28);
        file.m_compression = field<quint32>(bytes, 30);
        file.m_imageSize = field<quint32>(bytes, 34);
        file.m_dotsPerMeterX = field<qint32>(bytes, 38);
        file.m_dotsPerMeterY = field<qint32>(bytes, 42);
    }
    return file;
}

QSize BmpFile::size() const {
    constexpr qint64 kLargest = std::numeric_limits<int>::max();
    return {int(m_width), int(std::min(qAbs(m_height), kLargest))};
}

bool BmpFile::isRunLength() const {
    return m_hasInfo && (m_compression == kRle8 || m_compression == kRle4);
}

// Bytes of one row of pixels, padded to a multiple of four bytes.
qint64 BmpFile::rowBytes() const {
    // Example: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3 words, so 12 bytes, 9 of them
    // pixels.
    return (qAbs(m_width) * m_bitCount + 31) / 32 * 4;
}

// Bytes of pixel data that the headers give; saturates instead of overflowing, since any
// result beyond a real file's size already marks the file as short.
qint64 BmpFile::pixelBytes() const {
    if (!m_hasInfo)
        return 0;
    switch (m_compression) {
    case kUncompressed:
    case kBitFields:
    case kAlphaBitFields: {
        const qint64 stride = rowBytes();
        const qint64 rows = qAbs(m_height);
        return stride != 0 && rows > kSaturated / stride ? kSaturated : stride * rows;
    }
    case kRle8:
    case kRle4:
    case kJpeg:
    case kPng:
        return m_imageSize;
    default:
        return 0;
    }
}

qint64 BmpFile::claimedSize() const {
    const qint64 pixels = pixelBytes();
    const qint64 pixelEnd =
        pixels > kSaturated - m_pixelOffset ? kSaturated : m_pixelOffset + pixels;
    return std::max({m_recordedSize, kFileHeaderSize + m_infoSize, m_pixelOffset, pixelEnd});
}

int BmpFile::decodedDepth() const {
    // Above 8 bits gives 32, 2 to 8 bits gives 8, and 0 or 1 gives 1.
    if (m_bitCount > 8)
        return 32;
    return m_bitCount > 1 ? 8 : 1;
}

bool BmpFile::isPlain(qint64 fileSize) const {
    // The last test keeps the whole pixel data, and so any span topRows gives, inside a file of
    // fileSize bytes.
    return m_hasInfo && m_infoSize == kInfoHeaderSize && m_planes == 1 &&
           (m_bitCount == 24 || m_bitCount == 32) && m_compression == kUncompressed &&
           m_width > 0 && m_height != 0 && m_pixelOffset >= kFileHeaderSize + kInfoHeaderSize &&
           pixelBytes() <= fileSize - m_pixelOffset;
}

BmpFile::Span BmpFile::topRows(int rows) const {
    const qint64 stride = rowBytes();
    // Rows are stored from the bottom up unless the height is negative.
    const qint64 first = m_height > 0 ? m_height - rows : 0;
    // Example: height 10 and 4 rows, bottom-up: first is 6, so the span holds stored rows 6 to 9,
    // the picture's top four.
    return {m_pixelOffset + first * stride, rows * stride};
}

QImage BmpFile::decodePlain(QByteArrayView rows, const QSize& part) const {
    QImage image(part, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const qint64 stride = rowBytes();
    const int bytesPerPixel = m_bitCount / 8;
    const qsizetype outStride = image.bytesPerLine();
    uchar* const out = image.bits();
    const auto* const in = reinterpret_cast<const uchar*>(rows.data());
    // Each pixel is blue, green, red (and a fourth byte that the toolkit ignores) and shows
    // opaque.
    const bool bottomUp = m_height > 0;
    for (int y = 0; y < part.height(); ++y) {
        // In a bottom-up span the top row comes last: with 4 rows, output row 0 reads the span's
        // stored row 3.
        const uchar* source = in + (bottomUp ? part.height() - 1 - y : y) * stride;
        auto* target = reinterpret_cast<quint32*>(out + y * outStride);
        for (int x = 0; x < part.width(); ++x, source += bytesPerPixel)
            target[x] = 0xff000000u | quint32(source[2]) << 16 | quint32(source[1]) << 8 |
                        quint32(source[0]);
    }
    image.setDotsPerMeterX(m_dotsPerMeterX);
    image.setDotsPerMeterY(m_dotsPerMeterY);
    return image;
}
