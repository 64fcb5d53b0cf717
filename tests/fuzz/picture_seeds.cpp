// Writes the seed corpus of the picture reader's fuzz target into the folder given: small
// files of every BMP kind that the direct decoder and the toolkit take, and whole and cut
// JPEG, PNG and GIF files.
#include "PictureBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>

namespace {

using namespace PictureBytes;

// Bytes in one BMP row, rounded up to a whole number of 32-bit words: for width 7 at 24 bits, 168
// bits plus 31 gives 199, divided by 32 gives 6 words, so 24 bytes, of which 21 hold pixels.
int stride(int width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

// A plain BMP file of the size and depth, with a full colour table up to 8 bits.
QByteArray plainBmp(int width, int height, quint16 bits, quint32 infoSize = 40) {
    // Four bytes for each of the 2^bits colours, so an 8-bit picture carries 1024 bytes of table;
    // deeper pictures get none.
    const QByteArray palette = bits <= 8 ? patternBytes(4 << bits, bits) : QByteArray();
    // The height can be negative for a top-down picture, so the row count uses its absolute value.
    const QByteArray pixels = patternBytes(stride(width, bits) * qAbs(height), quint32(width));
    return bmpFile(width, height, bits, kUncompressed, palette, pixels, 0, infoSize);
}

// A BMP file of bit fields: the masks follow a 40-byte header, or sit inside a longer one.
QByteArray bitFieldsBmp(quint16 bits, quint32 infoSize, const QList<quint32>& masks) {
    QByteArray maskBytes;
    for (quint32 mask : masks)
        maskBytes += le32(mask);
    const int width = 5;
    const int height = 4;
    // At width 5, a 16-bit row is 80 bits, which pads to 12 bytes, so the pixel data is 48 bytes.
    const QByteArray pixels = patternBytes(stride(width, bits) * height, bits + infoSize);
    // With the 40-byte header only the first three masks, 12 bytes, go in, passed where the colour
    // table would go.
    if (infoSize == 40)
        return bmpFile(width, height, bits, kBitFields, maskBytes.left(12), pixels);
    // A longer header is built with no colour table, and its mask bytes are then overwritten from
    // byte 54: the 14-byte file header plus the first 40 bytes of the info header. The replacement
    // has the same length, so the file size does not change.
    QByteArray file = bmpFile(width, height, bits, kBitFields, {}, pixels, 0, infoSize);
    file.replace(14 + 40, maskBytes.size(), maskBytes);
    return file;
}

// An 8 by 4 picture with a four-entry colour table of 16 bytes and 19 bytes of coded pixels.
QByteArray rle8() {
    // Runs, an absolute run of three, a jump, ends of lines and the end of the picture.
    return bmpFile(8, 4, 8, kRle8, patternBytes(4 * 4, 8),
                   QByteArray("\x04\x01\x00\x03\x00\x01\x02\x00\x00\x00\x02\x01\x01\x00\x00"
                              "\x03\x03\x00\x01",
                              19));
}

// An 8 by 4 picture at 4 bits, with a 16-entry colour table of 64 bytes and 12 bytes of coded
// pixels.
QByteArray rle4() {
    return bmpFile(8, 4, 4, kRle4, patternBytes(4 * 16, 4),
                   QByteArray("\x04\x12\x00\x04\x34\x56\x00\x00\x08\x7f\x00\x01", 12));
}

} // namespace

int main(int argc, char* argv[]) {
    // The application object stays alive for the whole run, like the one the picture fuzz target
    // keeps, so the toolkit can find its image plug-ins while the JPEG, PNG and GIF seeds are
    // made.
    QCoreApplication application(argc, argv);
    // A wrong argument count exits with 2; a folder or write failure exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_picture_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath of "." creates the folder and any missing parents, and it also succeeds when the
    // folder already exists.
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;

    QList<QPair<QString, QByteArray>> seeds;
    // Six depths in two row orders give twelve files; the top-down copy uses a negative height.
    for (quint16 bits : {1, 4, 8, 16, 24, 32}) {
        seeds << qMakePair(QStringLiteral("bmp40-%1bit.bmp").arg(bits), plainBmp(7, 5, bits));
        seeds << qMakePair(QStringLiteral("bmp40-%1bit-top-down.bmp").arg(bits),
                           plainBmp(7, -5, bits));
    }
    // The same 21 by 21 size as the smallest size the picture target loads at.
    seeds << qMakePair(QStringLiteral("bmp40-24bit-21x21.bmp"), plainBmp(21, 21, 24));
    seeds << qMakePair(QStringLiteral("bmp108-24bit.bmp"), plainBmp(6, 3, 24, 108));
    seeds << qMakePair(QStringLiteral("bmp124-32bit.bmp"), plainBmp(6, 3, 32, 124));
    seeds << qMakePair(QStringLiteral("bmp124-8bit.bmp"), plainBmp(6, 3, 8, 124));
    seeds << qMakePair(QStringLiteral("bmp40-bitfields-16bit.bmp"),
                       bitFieldsBmp(16, 40, {0xf800, 0x07e0, 0x001f}));
    seeds << qMakePair(QStringLiteral("bmp40-bitfields-32bit.bmp"),
                       bitFieldsBmp(32, 40, {0xff0000, 0xff00, 0xff}));
    seeds << qMakePair(QStringLiteral("bmp108-bitfields-16bit.bmp"),
                       bitFieldsBmp(16, 108, {0x7c00, 0x03e0, 0x001f, 0x8000}));
    seeds << qMakePair(QStringLiteral("bmp124-bitfields-32bit.bmp"),
                       bitFieldsBmp(32, 124, {0xff0000, 0xff00, 0xff, 0xff000000}));
    seeds << qMakePair(QStringLiteral("bmp40-rle8.bmp"), rle8());
    seeds << qMakePair(QStringLiteral("bmp40-rle4.bmp"), rle4());
    // Core BMPs with a 12-byte header. Their colour table uses three bytes per entry, and a 24-bit
    // picture has no table.
    for (quint16 bits : {1, 4, 8, 24}) {
        const int entries = bits <= 8 ? 1 << bits : 0;
        seeds << qMakePair(QStringLiteral("bmp12-%1bit.bmp").arg(bits),
                           coreBmpFile(3, 5, bits, patternBytes(3 * entries, bits),
                                       patternBytes(stride(3, bits) * 5, bits + 1)));
    }

    // 12 × 9 = 108 indices that cycle 0, 1, 2, 3 over the four colours of the GIF.
    QByteArray indices;
    for (int i = 0; i < 12 * 9; ++i)
        indices += char(i % 4);
    const QList<QPair<const char*, QByteArray>> others{
        {"jpg", shadedPicture("JPG")},
        {"png", shadedPicture("PNG")},
        {"gif", gifFile(12, 9, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), 0}, indices)},
    };
    for (const auto& [suffix, bytes] : others) {
        seeds << qMakePair(QStringLiteral("whole.%1").arg(QLatin1String(suffix)), bytes);
        // Cut lengths for a 1000-byte file would be 4, 20, 500 and 998. A file shorter than a cut
        // length is written whole under the cut name.
        for (qsizetype length : {qsizetype(4), qsizetype(20), bytes.size() / 2, bytes.size() - 2})
            seeds << qMakePair(QStringLiteral("cut-%1.%2").arg(length).arg(QLatin1String(suffix)),
                               bytes.left(length));
    }

    for (const auto& [name, bytes] : seeds) {
        QFile file(folder.filePath(name));
        // An empty seed counts as a failure. Truncate lets a rerun overwrite old seeds, and a
        // short write also stops the program.
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "fuzz_picture_seeds: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
