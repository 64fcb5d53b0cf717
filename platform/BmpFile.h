#pragma once

#include <QByteArrayView>
#include <QImage>

#include <optional>

// What a BMP file's headers say of it: how long the file must be, how large its picture is,
// and, for the plain kind that the game ships (uncompressed 24- or 32-bit pixels), its
// pixels themselves.
class BmpFile {
public:
    // The bytes needed to read the headers.
    static constexpr qsizetype kHeadSize = 14 + 40;

    // The headers at the start of bytes, or nothing when they do not begin like a BMP file.
    static std::optional<BmpFile> parse(QByteArrayView bytes);

    // The least size the file must have: the size it records, the end of its headers and the
    // end of its pixel data.
    qint64 claimedSize() const;

    // The picture's width and height, as far as the headers give them; a height beyond the
    // toolkit's reach is cut to the largest it can hold, which is refused as too large.
    QSize size() const;

    // Whether the rows are stored from the top down (a negative height).
    bool isTopDown() const { return m_height < 0; }

    // Whether the pixels are run-length encoded, with 8 or 4 bits a pixel.
    bool isRunLength() const;

    // Bits per pixel of the picture once decoded: 32 for true colour, 8 for a colour table
    // of up to 256 entries, 1 for two colours.
    int decodedDepth() const;

    // Whether the file, of that many bytes, is of the plain kind that decodePlain reads.
    bool isPlain(qint64 fileSize) const;

    // Where in a plain file the top rows of its picture lie, as many as given: one run of
    // bytes, since the rows are stored in order from the bottom or from the top.
    struct Span {
        qint64 offset;
        qint64 length;
    };
    Span topRows(int rows) const;

    // The top-left part of a plain file's picture, from the bytes of topRows(part.height()),
    // exactly as the toolkit's own reader gives those pixels.
    QImage decodePlain(QByteArrayView rows, const QSize& part) const;

private:
    qint64 rowBytes() const;
    qint64 pixelBytes() const;

    qint64 m_recordedSize = 0;
    qint64 m_pixelOffset = 0;
    qint64 m_infoSize = 0;
    bool m_hasInfo = false;
    qint64 m_width = 0;
    qint64 m_height = 0;
    int m_planes = 0;
    int m_bitCount = 0;
    quint32 m_compression = 0;
    qint64 m_imageSize = 0;
    qint32 m_dotsPerMeterX = 0;
    qint32 m_dotsPerMeterY = 0;
};
