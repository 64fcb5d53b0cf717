/*
 * Data-driven Qt tests for FilePictures::load, which takes a path and a box size and either
 * returns a picture or throws a RuntimeError whose message is a failure text followed by ": " and
 * the path. Each test writes bytes into a QTemporaryDir, mostly built by PictureBytes helpers or
 * by the toolkit's own encoders, and loads them through the two helpers failureOf and loadWhole.
 * Where the toolkit can decode a file, QImageReader or QImage gives the expected picture, and a
 * load with a box must return the top-left part of that whole picture, clipped to its size. The
 * remaining tests cover unset pixels, pictures too large to decode, truncated files and paths that
 * are not regular files.
 */
#include "FifoGuard.h"
#include "PictureBytes.h"

#include "platform/FilePictures.h"
#include "platform/RuntimeError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace PictureBytes;

// Path of a shipped picture, under the directory that GLEANERY_DATA_DIR names. It is read as bytes
// for the truncation cases and is the target of the link in onlyRegularFilesAreRead.
const QString kShipped = QStringLiteral(GLEANERY_DATA_DIR "/rw.bmp");

QByteArray readFile(const QString& path) {
    QFile file(path);
    // Gives an empty array when the file can't be opened, so a missing shipped picture fails the
    // size check in the truncation data rather than crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // QVERIFY and QCOMPARE return only from this helper, so the calling test goes on after a
    // failed write; the failure is still recorded.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void put32(QByteArray& bytes, qsizetype offset, quint32 value) {
    // Overwrites four bytes in place as a little-endian value; offset plus four must not pass the
    // end of the array.
    qToLittleEndian(value, bytes.data() + offset);
}

// A 2 x 2 picture of 8-bit colour indices, run-length encoded, with a palette of two colours.
QByteArray rle8Picture() {
    // Two palette entries of four bytes each, matching the two colours the comment above promises.
    const QByteArray palette("\x00\x00\xff\x00\xff\x00\x00\x00", 8);
    // Two runs of two pixels, each ended by an end of line; then the end of the picture.
    return bmpFile(2, 2, 8, kRle8, palette, QByteArray("\x02\x00\x00\x00\x02\x01\x00\x01", 8));
}

// A 2 x 2 picture of 24-bit pixels with the 12-byte header of the oldest BMP files.
QByteArray coreHeaderPicture() {
    const QByteArray pixels(16, '\x40');
    // A 14-byte file header plus the 12-byte core header puts the pixels at byte 26. Each row is 2
    // x 3 = 6 bytes padded to 8, so the 16 bytes of pixels make a 42-byte file.
    const quint32 offset = 14 + 12;
    return "BM" + le32(offset + quint32(pixels.size())) + le32(0) + le32(offset) + le32(12) +
           le16(2) + le16(2) + le16(1) + le16(24) + pixels;
}

// Leaves freed memory of the given size full of the byte, so that a pixel that a decoder
// never sets would show it instead of a colour of the picture.
void dirtyFreedMemory(qsizetype size, char byte) {
    // All 32 blocks are allocated before any is freed, so each one is a separate block that the
    // allocator can later hand back, with the byte left in it, to a decoder asking for the same
    // size.
    std::vector<void*> blocks;
    for (int i = 0; i < 32; ++i) {
        blocks.push_back(std::malloc(size_t(size)));
        std::memset(blocks.back(), byte, size_t(size));
    }
    for (void* block : blocks)
        std::free(block);
}

// The whole picture, as a box larger than any picture here shows it.
QImage loadWhole(const QString& path) {
    // A box of 65536 x 65536 is larger than every picture in these tests, so clipping to the box
    // never cuts anything off.
    return FilePictures().load(path, QSize(1 << 16, 1 << 16));
}

// The failure text of the load, or "" when it loads a picture.
QString failureOf(const QString& path) {
    try {
        // A null picture gets its own text, so that returning null without throwing can't pass for
        // a successful load, which gives an empty string.
        return loadWhole(path).isNull() ? QStringLiteral("null picture") : QString();
    } catch (const RuntimeError& error) {
        return error.message();
    }
}

} // namespace

class FilePicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Each shipped picture becomes one row, named after the file.
    void shippedPicturesLoad_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"rw.bmp", "gw.bmp", "bw.bmp", "yw.bmp", "vred.bmp", "vgreen.bmp",
                                 "vblue.bmp", "vyellow.bmp"})
            QTest::newRow(name) << name;
    }

    void shippedPicturesLoad() {
        QFETCH(QString, name);
        const QString path = QStringLiteral(GLEANERY_DATA_DIR "/") + name;
        QCOMPARE(failureOf(path), QString());
        // QImage(path) decodes the file with the toolkit alone, so the load must give the very
        // same pixels and format.
        QCOMPARE(loadWhole(path), QImage(path));
    }

    void plainPicturesLoadAsTheToolkitReadsThem_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Covers 24- and 32-bit pixels, widths that need different row padding, and both row
        // orders, since a negative height stores the rows from the top down.
        for (quint16 bits : {24, 32}) {
            for (int width : {1, 2, 3, 5}) {
                for (int height : {3, -3}) {
                    // Rows are padded to a multiple of four bytes: width 5 at 24 bits gives (120 +
                    // 31) / 32 * 4 = 16 bytes, and width 1 gives 4 bytes.
                    const int stride = (width * bits + 31) / 32 * 4;
                    const QByteArray pixels = patternBytes(stride * 3, quint32(width * bits));
                    QTest::addRow("%d-bit, %d x %d", bits, width, height)
                        << bmpFile(width, height, bits, kUncompressed, {}, pixels);
                }
            }
        }
        const QByteArray pixels = patternBytes(3 * 12, 7);
        // The extra argument leaves a 10-byte gap before the pixels, so the loader has to follow
        // the recorded pixel offset and not assume that pixels start right after the header.
        QTest::newRow("pixel data after a gap") << bmpFile(4, 3, 24, kUncompressed, {}, pixels, 10);
        QTest::newRow("bytes after the pixel data")
            << bmpFile(4, 3, 24, kUncompressed, {}, pixels) + QByteArray(5, 'x');
        QTest::newRow("8-bit colour indices")
            << bmpFile(4, 3, 8, kUncompressed, patternBytes(4 * 256, 3), patternBytes(12, 5));
    }

    void plainPicturesLoadAsTheToolkitReadsThem() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.bmp"));
        writeFile(path, bytes);
        // Forces the BMP reader, so the reference decode doesn't depend on the toolkit guessing
        // the format.
        QImageReader reader(path, "bmp");
        const QImage expected = reader.read();
        QVERIFY2(!expected.isNull(), qPrintable(reader.errorString()));

        const QImage loaded = loadWhole(path);
        QCOMPARE(loaded.format(), expected.format());
        QCOMPARE(loaded, expected);
        // The resolution is compared as well as the pixels, since QImage equality doesn't compare
        // it.
        QCOMPARE(loaded.dotsPerMeterX(), expected.dotsPerMeterX());
        QCOMPARE(loaded.dotsPerMeterY(), expected.dotsPerMeterY());
    }

    void theShownPartIsTheTopLeftOfTheWholePicture_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("shown");
        // A 40 x 30 picture whose red and green grow with x and y (at most 234 and 232), so any
        // shift or flip changes the pixels.
        QImage picture(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
        }
        const auto encoded = [&picture](const char* format) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, format);
            return bytes;
        };
        QByteArray runs;
        // Each of the 30 rows gets the same six run-length bytes, and the two bytes appended below
        // end the picture.
        for (int row = 0; row < 30; ++row)
            runs += QByteArray{"\x0a\x01\x1e\x02\x00\x00", 6};
        const QList<QPair<const char*, QByteArray>> files{
            {"24-bit BMP", encoded("BMP")},
            {"32-bit BMP stored from the top",
             bmpFile(40, -30, 32, kUncompressed, {}, patternBytes(40 * 30 * 4, 9))},
            {"run-length BMP",
             bmpFile(40, 30, 8, kRle8, patternBytes(3 * 4, 4), runs + QByteArray("\x00\x01", 2))},
            {"JPEG", encoded("JPG")},
            {"PNG", encoded("PNG")},
        };
        // Every kind is loaded with five boxes: smaller, a single pixel, taller than the picture,
        // exactly its size and larger in both directions.
        for (const auto& [kind, bytes] : files) {
            for (const QSize& shown :
                 {QSize(21, 21), QSize(1, 1), QSize(21, 100), QSize(40, 30), QSize(50, 50)}) {
                QTest::addRow("%s, %d x %d shown", kind, shown.width(), shown.height())
                    << bytes << shown;
            }
        }
    }

    void theShownPartIsTheTopLeftOfTheWholePicture() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rw.bmp"));
        writeFile(path, bytes);
        const QImage whole = loadWhole(path);
        QCOMPARE(whole.size(), QSize(40, 30));

        const QImage part = FilePictures().load(path, shown);
        // The box is intersected with the picture: 21 x 100 gives the 21 x 30 top-left part, and
        // 50 x 50 gives all 40 x 30 pixels.
        QCOMPARE(part, whole.copy(QRect(QPoint(0, 0), shown) & whole.rect()));
    }

    void kindsTheToolkitDecodesShowAsWritten_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("whole");
        const QRgb black = qRgb(0, 0, 0);
        const QRgb red = qRgb(0xf8, 0, 0);
        const QRgb green = qRgb(0, 0xf8, 0);
        const QRgb blue = qRgb(0, 0, 0xf8);
        const auto picture = [](int width, const QList<QRgb>& pixels) {
            // The height follows from the pixel count: six pixels at width 2 make three rows.
            // Pixels are listed from the top row down.
            QImage image(width, int(pixels.size()) / width, QImage::Format_RGB32);
            for (int i = 0; i < pixels.size(); ++i)
                image.setPixel(i % width, i / width, pixels.at(i));
            return image;
        };
        // 16 bits a pixel, 5 each for red, green and blue: the bottom row comes first.
        const QByteArray pixels16("\x00\x7c\xe0\x03"
                                  "\x00\x00\x1f\x00"
                                  "\xff\x7f\x10\x42",
                                  12);
        // Pixels listed from the top; the bottom stored row (red, green) is last here, while the
        // top-down row below puts it first.
        const QImage shades16 =
            picture(2, {qRgb(0xf8, 0xf8, 0xf8), qRgb(0x80, 0x80, 0x80), black, blue, red, green});
        QTest::newRow("16-bit") << bmpFile(2, 3, 16, kUncompressed, {}, pixels16) << shades16;
        QTest::newRow("16-bit, top-down")
            << bmpFile(2, -3, 16, kUncompressed, {}, pixels16)
            << picture(2,
                       {red, green, black, blue, qRgb(0xf8, 0xf8, 0xf8), qRgb(0x80, 0x80, 0x80)});
        // The extra arguments give no gap and a 108-byte header, and the pixels must come out as
        // with the 40-byte one.
        QTest::newRow("16-bit, 108-byte header")
            << bmpFile(2, 3, 16, kUncompressed, {}, pixels16, 0, 108) << shades16;

        // The oldest header, taller than wide: 24-bit pixels, blue, green, red, rows padded
        // to four bytes, the bottom row first.
        QByteArray rows;
        // Each row holds two 3-byte pixels in blue, green, red order, then two bytes of padding to
        // reach eight bytes, with blue varying by row so that the row order can be seen.
        for (int row = 0; row < 5; ++row)
            rows += QByteArray(1, char(row * 10)) + QByteArray("\x00\xff", 2) +
                    QByteArray(1, char(row * 50)) + QByteArray("\x80\x00\x00\x00", 4);
        QList<QRgb> core;
        // Stored rows go bottom first, so the expected list starts from the last stored row, 4,
        // and works upward.
        for (int row = 4; row >= 0; --row)
            core << qRgb(0xff, 0, row * 10) << qRgb(0, 0x80, row * 50);
        QTest::newRow("oldest header, 2 x 5")
            << coreBmpFile(2, 5, 24, {}, rows) << picture(2, core);
        // 8-bit indices into a table of 3-byte entries.
        QByteArray table(3 * 256, '\0');
        // Only the first two 3-byte entries are set; the rest of the 256-entry table stays zero.
        table.replace(0, 6, QByteArray("\x00\x00\xff\x00\xff\x00", 6));
        QTest::newRow("oldest header, 8-bit, 1 x 3")
            << coreBmpFile(1, 3, 8, table,
                           QByteArray("\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 12))
            << picture(1, {qRgb(0xff, 0, 0), qRgb(0, 0xff, 0), qRgb(0xff, 0, 0)});

        const QList<QRgb> colours{qRgb(10, 20, 30), qRgb(200, 100, 0), qRgb(0, 0, 250)};
        QTest::newRow("GIF, 3 x 2")
            << gifFile(3, 2, colours, QByteArray("\x00\x01\x02\x02\x01\x00", 6))
            << picture(3, {colours.at(0), colours.at(1), colours.at(2), colours.at(2),
                           colours.at(1), colours.at(0)});
    }

    void kindsTheToolkitDecodesShowAsWritten() {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, whole);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rw.bmp"));
        writeFile(path, bytes);
        QCOMPARE(failureOf(path), QString());
        // The boxes include 1 x 2, 2 x 1, 2 x 3 and 3 x 2, so cuts of a single column or row are
        // checked for both tall and wide pictures.
        for (const QSize& shown :
             {QSize(21, 21), QSize(1, 1), QSize(1, 2), QSize(2, 1), QSize(2, 3), QSize(3, 2)}) {
            const QImage expected = whole.copy(QRect(QPoint(0, 0), shown) & whole.rect());
            // Converted to RGB32 because the loader may return another format for these kinds, and
            // the expected pictures are RGB32.
            QCOMPARE(FilePictures().load(path, shown).convertToFormat(QImage::Format_RGB32),
                     expected);
        }
    }

    void topDownPicturesAreReadAsBottomUpOnes_data() {
        QTest::addColumn<QByteArray>("topDown");
        QTest::addColumn<QByteArray>("bottomUp");
        QTest::addColumn<QSize>("size");
        // The same rows, stored from the top down and from the bottom up.
        const auto both = [](int width, int height, quint16 bits, quint32 compression,
                             const QByteArray& table, quint32 seed) {
            // Same padding rule as above: 30 pixels of 1 bit need (30 + 31) / 32 * 4 = 4 bytes a
            // row.
            const int stride = (width * bits + 31) / 32 * 4;
            const QByteArray pixels = patternBytes(stride * height, seed);
            QByteArray reversed;
            // Copies the rows in reverse order, so the bottom-up file holds the same picture as
            // the top-down one.
            for (int row = height - 1; row >= 0; --row)
                reversed += pixels.mid(row * stride, stride);
            return qMakePair(bmpFile(width, -height, bits, compression, table, pixels),
                             bmpFile(width, height, bits, compression, table, reversed));
        };
        // 256 entries of four bytes; 1-bit pictures take the first 8 bytes (2 entries) and 4-bit
        // ones the first 64 (16 entries).
        const QByteArray palette = patternBytes(4 * 256, 11);
        // Twelve bytes, as three 32-bit masks for the bit-fields kind.
        const QByteArray masks565("\x00\xf8\x00\x00\xe0\x07\x00\x00\x1f\x00\x00\x00", 12);
        const QList<std::tuple<const char*, int, int, quint16, quint32, QByteArray>> kinds{
            {"1-bit", 30, 40, 1, kUncompressed, palette.left(8)},
            {"4-bit", 30, 40, 4, kUncompressed, palette.left(64)},
            {"8-bit, 1 x 1781", 1, 1781, 8, kUncompressed, palette},
            {"16-bit", 30, 40, 16, kUncompressed, {}},
            {"16-bit bit fields", 30, 40, 16, kBitFields, masks565},
            {"24-bit", 30, 40, 24, kUncompressed, {}},
        };
        for (const auto& [kind, width, height, bits, compression, table] : kinds) {
            const auto [topDown, bottomUp] =
                both(width, height, bits, compression, table, quint32(width + bits));
            QTest::newRow(kind) << topDown << bottomUp << QSize(width, height);
        }
    }

    void topDownPicturesAreReadAsBottomUpOnes() {
        QFETCH(QByteArray, topDown);
        QFETCH(QByteArray, bottomUp);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString topDownPath = dir.filePath(QStringLiteral("top-down.bmp"));
        const QString bottomUpPath = dir.filePath(QStringLiteral("bottom-up.bmp"));
        writeFile(topDownPath, topDown);
        writeFile(bottomUpPath, bottomUp);
        // The toolkit's decode of the bottom-up file is the reference, so the top-down file is
        // checked against a row order that the toolkit already handles.
        const QImage whole = QImageReader(bottomUpPath, "bmp").read();
        QCOMPARE(whole.size(), size);
        for (const QSize& shown : {QSize(21, 21), QSize(1, 1), QSize(50, 50), size}) {
            const QImage part = FilePictures().load(topDownPath, shown);
            // The part is the picture's size clipped to the box: a 30 x 40 picture with a 21 x 21
            // box gives 21 x 21, and with 50 x 50 it gives 30 x 40.
            QCOMPARE(part.size(), size.boundedTo(shown));
            QCOMPARE(part.convertToFormat(QImage::Format_RGB32),
                     whole.copy(QRect(QPoint(0, 0), shown) & whole.rect())
                         .convertToFormat(QImage::Format_RGB32));
        }
    }

    void pixelsTheFileLeavesUnsetShowTheFirstColour_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("shows");
        // 32 rows of 32 one-byte pixels fill a block of memory of a size that is often reused.
        constexpr int kSide = 32;
        // Only three palette entries exist, so most one-byte indices point past the end of the
        // table.
        const QList<QRgb> colours{qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};
        QByteArray palette;
        for (QRgb colour : colours) {
            // Palette entries are stored blue, green, red, then a zero byte.
            const char entry[] = {char(qBlue(colour)), char(qGreen(colour)), char(qRed(colour)), 0};
            palette += QByteArray(entry, sizeof entry);
        }
        QImage blank(kSide, kSide, QImage::Format_RGB32);
        blank.fill(colours.first());
        // Positive heights store the bottom row first, so stored row r ends up on line bottom - r.
        const int bottom = kSide - 1;

        QByteArray indices;
        QImage pastTable = blank;
        for (int row = 0; row < kSide; ++row) {
            for (int x = 0; x < kSide; ++x) {
                // For x = 0 and row 1 the index is 1 and shows green; for x = 1 and row 0 it is 8,
                // past the table, and colours.value falls back to the first colour.
                const int index = (x * 8 + row) % 256;
                indices += char(index);
                pastTable.setPixel(x, bottom - row, colours.value(index, colours.first()));
            }
        }
        QTest::newRow("colour indices past the table")
            << bmpFile(kSide, kSide, 8, kUncompressed, palette, indices) << pastTable;

        QImage twoThenEndsOfLines = blank;
        twoThenEndsOfLines.setPixel(0, bottom, colours.at(1));
        twoThenEndsOfLines.setPixel(1, bottom, colours.at(1));
        QTest::newRow("run-length rows that end early")
            << bmpFile(kSide, kSide, 8, kRle8, palette,
                       QByteArray("\x02\x01\x00\x00\x00\x00\x00\x01", 8))
            << twoThenEndsOfLines;

        QImage oneThenJump = blank;
        oneThenJump.setPixel(0, bottom, colours.at(2));
        QTest::newRow("run-length jump past the end")
            << bmpFile(kSide, kSide, 8, kRle8, palette,
                       QByteArray("\x01\x02\x00\x02\xff\xff\x00\x01", 8))
            << oneThenJump;

        QImage twoFourBit = blank;
        twoFourBit.setPixel(0, bottom, colours.at(1));
        twoFourBit.setPixel(1, bottom, colours.at(2));
        QTest::newRow("4-bit run-length stream that stops early")
            << bmpFile(kSide, kSide, 4, kRle4, palette, QByteArray("\x02\x12\x00\x01", 4))
            << twoFourBit;
    }

    void pixelsTheFileLeavesUnsetShowTheFirstColour() {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, shows);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.bmp"));
        writeFile(path, bytes);
        // One byte per pixel: 32 x 32 gives 1024 bytes, the size that dirtyFreedMemory fills.
        const qsizetype pixelBytes = qsizetype(shows.width()) * shows.height();

        // The two loads follow memory freed full of different bytes. If the loader left pixels
        // unset, they would show these bytes, and the two results would differ from each other and
        // from the expected picture.
        dirtyFreedMemory(pixelBytes, '\x11');
        const QImage first = loadWhole(path);
        dirtyFreedMemory(pixelBytes, '\x77');
        const QImage second = loadWhole(path);
        QCOMPARE(first.convertToFormat(QImage::Format_RGB32), shows);
        QCOMPARE(second, first);
    }

    void picturesTooLargeToDecodeAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("failure");
        QTest::newRow("a GIF of 5600 x 5600 pixels in 34 bytes") << gifBomb() << "Out of memory";
        QTest::newRow("a run-length BMP of 12000 x 12000 pixels in 64 bytes")
            << bmpFile(12000, 12000, 8, kRle8, QByteArray(8, '\0'), QByteArray("\x00\x01", 2))
            << "Out of memory";

        // A 4000 x 3000 photo must load without failing, so the memory limit that refuses the
        // pictures above can't be lower than this.
        QImage photo(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(photo.scanLine(y)), photo.width(),
                        qRgb(y % 256, 128, 255 - y % 256));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && photo.save(&buffer, "JPG"));
        QTest::newRow("a photo of 4000 x 3000 pixels") << jpeg << "";
        // 0x7fffffff x 0x7fffffff pixels of 32 bits, of an unknown compression, in 70 bytes.
        QTest::newRow("a BMP header whose size overflows")
            << bmpFile(0x7fffffff, 0x7fffffff, 32, 7, {}, QByteArray(16, '\0')) << "Out of memory";
    }

    void picturesTooLargeToDecodeAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rw.bmp"));
        writeFile(path, bytes);
        // An empty failure means the load must succeed; otherwise the message is the failure text,
        // ": " and the path.
        QCOMPARE(failureOf(path),
                 failure.isEmpty() ? failure : failure + QStringLiteral(": ") + path);
    }

    void picturesShorterThanTheirHeadersSayAreInvalid_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        // The shipped picture: a 54-byte header, then 21 rows of 64 bytes, 1398 bytes in all.
        const QByteArray shipped = readFile(kShipped);
        // 54 header bytes plus 21 rows of 64 bytes is 54 + 1344 = 1398.
        QCOMPARE(shipped.size(), 1398);
        QTest::newRow("whole") << shipped << true;
        QTest::newRow("with bytes after its end") << shipped + QByteArray(100, 'x') << true;
        // Each cut falls inside a different part: the file header, the info header, the pixel rows
        // or the last byte.
        for (int length : {0, 1, 2, 13, 14, 17, 18, 30, 53, 54, 55, 100, 1334, 1397})
            QTest::addRow("cut at %d", length) << shipped.left(length) << false;

        QByteArray recordsMore = shipped;
        // The 32-bit field at byte 2 is the file size recorded after "BM", as coreHeaderPicture
        // lays it out; here it claims one byte more than the file has.
        put32(recordsMore, 2, 1399);
        QTest::newRow("records a size beyond its end") << recordsMore << false;
        QByteArray recordsLess = shipped.left(1000);
        // The recorded size agrees with the 1000 bytes that remain, yet the rows the header
        // promises reach past them.
        put32(recordsLess, 2, 1000);
        QTest::newRow("pixel rows beyond its end") << recordsLess << false;
        QByteArray pixelsLater = shipped;
        // The 32-bit field at byte 10 is the pixel data offset; putting it at 1398, the end of the
        // file, leaves no room for pixels.
        put32(pixelsLater, 10, 1398);
        QTest::newRow("pixel data said to start at its end") << pixelsLater << false;

        const QByteArray rle = rle8Picture();
        QTest::newRow("run-length encoded, whole") << rle << true;
        // Dropping the last three bytes cuts the run-length stream before its end.
        QTest::newRow("run-length encoded, cut") << rle.chopped(3) << false;
        QTest::newRow("run-length encoded, stored from the top down")
            << bmpFile(21, -21, 8, kRle8, QByteArray("\x00\x00\xff\x00\xff\x00\x00\x00", 8),
                       QByteArray("\x05\x01\x00\x00\x03\x02\x00\x01", 8))
            << false;
        QImage small(21, 21, QImage::Format_RGB32);
        small.fill(qRgb(1, 2, 3));
        QTest::newRow("PNG whose chunk is longer than the file")
            << pngWithLongChunk(small) << false;
        const QByteArray png = shadedPicture("PNG");
        QTest::newRow("PNG, whole") << png << true;
        // With more than 100 bytes, the cuts at size - 40 and size - 13 fall after the cut at 60
        // and stay distinct from it.
        QVERIFY(png.size() > 100);
        for (qsizetype length :
             {qsizetype(8), qsizetype(33), qsizetype(60), png.size() - 40, png.size() - 13})
            QTest::addRow("PNG, cut at %lld", qlonglong(length)) << png.left(length) << false;
        const QByteArray core = coreHeaderPicture();
        QTest::newRow("oldest header, whole") << core << true;
        QTest::newRow("oldest header, cut") << core.chopped(1) << false;
    }

    void picturesShorterThanTheirHeadersSayAreInvalid() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.bmp"));
        writeFile(path, bytes);
        QCOMPARE(failureOf(path), valid ? QString() : QStringLiteral("Invalid picture: ") + path);
    }

    void onlyRegularFilesAreRead_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure");
        QTest::newRow("missing") << "missing.bmp"
                                 << "File not found";
        QTest::newRow("a folder") << "folder.bmp"
                                  << "Path/File access error";
        QTest::newRow("a FIFO") << "fifo.bmp"
                                << "Path/File access error";
        QTest::newRow("a link to an endless device") << "zero.bmp"
                                                     << "Path/File access error";
        QTest::newRow("a link to a picture") << "link.bmp"
                                             << "";
    }

    void onlyRegularFilesAreRead() {
        QFETCH(QString, name);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
        // A link to /dev/zero, which can be read forever, must be refused like the folder and the
        // FIFO.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.bmp"))));
        // A link to the shipped picture must load, so links are followed when their target is a
        // regular file.
        QVERIFY(QFile::link(kShipped, dir.filePath(QStringLiteral("link.bmp"))));
        const FifoGuard fifo(dir.filePath(QStringLiteral("fifo.bmp")));
        // The FIFO must exist before the test goes on, or the "a FIFO" row would check a missing
        // file instead.
        QVERIFY(fifo.made());
        const QString path = dir.filePath(name);
        QCOMPARE(failureOf(path),
                 failure.isEmpty() ? failure : failure + QStringLiteral(": ") + path);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(FilePicturesTest)
#include "tst_filepictures.moc"
