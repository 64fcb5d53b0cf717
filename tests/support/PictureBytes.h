#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// The bytes of small picture files that tests put in a program folder.
namespace PictureBytes {

inline constexpr quint32 kUncompressed = 0;
inline constexpr quint32 kRle8 = 1;
inline constexpr quint32 kRle4 = 2;
inline constexpr quint32 kBitFields = 3;

QByteArray le16(quint16 value);
// Bytes that look random but are the same at every run from the same seed.
QByteArray patternBytes(qsizetype size, quint32 seed);
QByteArray le32(quint32 value);

// A BMP file with the 40-byte header, or a longer one of infoSize bytes whose fields past the
// first 40 are 0: its colour table (4 bytes an entry) or bit masks, then, after gap bytes,
// its pixel data. A negative height stores the rows from the top down.
QByteArray bmpFile(qint32 width, qint32 height, quint16 bits, quint32 compression,
                   const QByteArray& palette, const QByteArray& pixels, int gap = 0,
                   quint32 infoSize = 40);

// A BMP file with the 12-byte header of the oldest ones: its colour table (3 bytes an
// entry), then its pixel data.
QByteArray coreBmpFile(quint16 width, quint16 height, quint16 bits, const QByteArray& palette,
                       const QByteArray& pixels);

// A GIF file of one picture of colour indices (below 4) with a table of up to four colours.
QByteArray gifFile(quint16 width, quint16 height, const QList<QRgb>& colours,
                   const QByteArray& indices);

// A picture of 40 x 30 pixels in smooth shades, as a photo would be, saved in the format.
QByteArray shadedPicture(const char* format);

// The PNG file of the picture with a text chunk after its header chunk whose length claims
// far more bytes than the file holds.
QByteArray pngWithLongChunk(const QImage& picture);

// A GIF file of 34 bytes that says it holds one 5600 x 5600 picture.
QByteArray gifBomb();

} // namespace PictureBytes
