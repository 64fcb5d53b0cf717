#pragma once

#include <QByteArray>

// The bytes of small picture files that tests put in a program folder.
namespace PictureBytes {

inline constexpr quint32 kUncompressed = 0;
inline constexpr quint32 kRle8 = 1;
inline constexpr quint32 kRle4 = 2;

QByteArray le16(quint16 value);
QByteArray le32(quint32 value);

// A BMP file with the 40-byte header: its colour table (4 bytes an entry), then, after gap
// bytes, its pixel data. A negative height stores the rows from the top down.
QByteArray bmpFile(qint32 width, qint32 height, quint16 bits, quint32 compression,
                   const QByteArray& palette, const QByteArray& pixels, int gap = 0);

// A GIF file of 34 bytes that says it holds one 5600 x 5600 picture.
QByteArray gifBomb();

} // namespace PictureBytes
