/*
 * Builds picture files byte by byte for tests. The builders cover little-endian fields, filler
 * bytes from a seed, BMP files with a full or core header, small GIFs with a four-colour table and
 * three-bit codes, and pictures saved by Qt. Two builders make a PNG with an oversized chunk
 * length and a GIF that declares a large picture with no data.
 */
#include "PictureBytes.h"

#include <QBuffer>
#include <QtEndian>

namespace PictureBytes {

QByteArray le16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Each byte takes bits 16 to 23 of a running seed that is updated by a wrapping multiply and add,
// so the same size and seed always give the same bytes.
QByteArray patternBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = char(seed >> 16);
    }
    return bytes;
}

QByteArray bmpFile(qint32 width, qint32 height, quint16 bits, quint32 compression,
                   const QByteArray& palette, const QByteArray& pixels, int gap, quint32 infoSize) {
    // The pixels start after 14 bytes, the info header, the palette and the gap: infoSize 40, a
    // 16-byte palette and gap 0 give an offset of 70.
    const quint32 offset = 14 + infoSize + quint32(palette.size() + gap);
    // Only pictures of 8 bits or fewer declare a colour count, which is one per four palette
    // bytes.
    const quint32 colours = bits <= 8 ? quint32(palette.size() / 4) : 0;
    // Info header bytes past the 40 written here are zero, and the gap is filled with 0x55 bytes.
    return "BM" + le32(offset + quint32(pixels.size())) + le32(0) + le32(offset) + le32(infoSize) +
           le32(quint32(width)) + le32(quint32(height)) + le16(1) + le16(bits) + le32(compression) +
           le32(quint32(pixels.size())) + le32(3780) + le32(3780) + le32(colours) + le32(0) +
           QByteArray(qsizetype(infoSize) - 40, '\0') + palette + QByteArray(gap, '\x55') + pixels;
}

QByteArray coreBmpFile(quint16 width, quint16 height, quint16 bits, const QByteArray& palette,
                       const QByteArray& pixels) {
    // Core headers are 12 bytes, with width and height as 16-bit fields.
    const quint32 offset = 14 + 12 + quint32(palette.size());
    return "BM" + le32(offset + quint32(pixels.size())) + le32(0) + le32(offset) + le32(12) +
           le16(width) + le16(height) + le16(1) + le16(bits) + palette + pixels;
}

QByteArray gifFile(quint16 width, quint16 height, const QList<QRgb>& colours,
                   const QByteArray& indices) {
    QByteArray table;
    // Exactly four colours are written, and a missing one gives three zero bytes.
    for (qsizetype i = 0; i < 4; ++i) {
        const QRgb colour = colours.value(i);
        table += char(qRed(colour));
        table += char(qGreen(colour));
        table += char(qBlue(colour));
    }
    // Codes of 3 bits, least significant first: a clear code before every two pixels keeps
    // the code table from growing past 3 bits.
    constexpr quint32 kClear = 4;
    constexpr quint32 kEnd = 5;
    QByteArray stream;
    quint32 bits = 0;
    int count = 0;
    auto code = [&](quint32 value) {
        // Codes are packed from the lowest bit. With count 6, a new code fills bits 6 to 8, one
        // full byte goes out and one bit stays.
        bits |= value << count;
        count += 3;
        while (count >= 8) {
            stream += char(bits & 0xff);
            bits >>= 8;
            count -= 8;
        }
    };
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            code(kClear);
        // Only the low two bits of each index are used.
        code(quint32(indices.at(i)) & 3);
    }
    code(kEnd);
    // The final partial byte goes out with its unused high bits zero.
    if (count > 0)
        stream += char(bits & 0xff);
    QByteArray blocks;
    // The stream is cut into sub-blocks of at most 255 bytes, each led by its length: 300 bytes
    // give blocks of 255 and 45.
    for (qsizetype at = 0; at < stream.size(); at += 255) {
        const QByteArray block = stream.mid(at, 255);
        blocks += char(block.size());
        blocks += block;
    }
    return "GIF89a" + le16(width) + le16(height) + QByteArray("\x81\x00\x00", 3) + table + "," +
           le16(0) + le16(0) + le16(width) + le16(height) + QByteArray(1, '\0') +
           QByteArray(1, '\x02') + blocks + QByteArray("\x00\x3b", 2);
}

QByteArray shadedPicture(const char* format) {
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) * 3));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QByteArray pngWithLongChunk(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The signature (8 bytes) and the header chunk (25 bytes) stay first.
    constexpr qsizetype kAfterHeader = 8 + 25;
    QByteArray length(4, '\0');
    // The inserted chunk claims a length of 0x7fffffff bytes, but only its type, keyword and
    // "long" follow before the original chunks.
    qToBigEndian(quint32(0x7fffffff), length.data());
    return png.left(kAfterHeader) + length + "tEXtComment" + QByteArray(1, '\0') + "long" +
           png.mid(kAfterHeader);
}

QByteArray gifBomb() {
    constexpr quint16 kSide = 5600;
    // Screen and picture of kSide x kSide with a table of two colours, then a code stream
    // that ends at once.
    return "GIF89a" + le16(kSide) + le16(kSide) + QByteArray("\x80\x00\x00", 3) +
           QByteArray(6, '\0') + "," + le16(0) + le16(0) + le16(kSide) + le16(kSide) +
           QByteArray(1, '\0') + QByteArray("\x02\x01\x2c\x00\x3b", 5);
}

} // namespace PictureBytes
