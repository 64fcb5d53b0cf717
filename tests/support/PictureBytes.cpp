#include "PictureBytes.h"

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

QByteArray bmpFile(qint32 width, qint32 height, quint16 bits, quint32 compression,
                   const QByteArray& palette, const QByteArray& pixels, int gap) {
    const quint32 offset = 14 + 40 + quint32(palette.size() + gap);
    return "BM" + le32(offset + quint32(pixels.size())) + le32(0) + le32(offset) + le32(40) +
           le32(quint32(width)) + le32(quint32(height)) + le16(1) + le16(bits) + le32(compression) +
           le32(quint32(pixels.size())) + le32(3780) + le32(3780) +
           le32(quint32(palette.size() / 4)) + le32(0) + palette + QByteArray(gap, '\x55') + pixels;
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
