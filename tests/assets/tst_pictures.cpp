/*
 * Checks the bundled pictures against fixed expectations: square pictures must be 89×89 24-bit
 * BMPs using exactly a ground and a word colour, and logos must have set sizes and decode as
 * colour. The cell-0 picture must be solid yellow, and each lane's empty and piece pictures must
 * be small 24-bit BMPs whose average colour lies nearest that lane's reference colour. The
 * anonymous-namespace helpers load pictures (rejecting a wrong detected format), read the BMP bit
 * depth from the header bytes, and reduce pixels to comparable values. Each data-driven slot takes
 * its rows from the matching _data slot by column name.
 */
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QStringList>
#include <QtTest>

#include <array>
#include <limits>

namespace {

constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb black = qRgb(0, 0, 0);
// Both corner points lie inside the rectangle, so it spans x 6..64 and y 29..49, which is 59 by 21
// pixels. Every pixel of the word colour in a square picture must fall here.
constexpr QRect wordBox(QPoint(6, 29), QPoint(64, 49));
// Inclusive upper bound on both the width and the height of each lane picture checked in
// lanePictures.
constexpr int laneCellInner = 21;

// squarePicture_data picks these entries by index, so this order must match the colour rows there.
// squarePicturesDiffer compares every pair of these nine.
const QStringList squarePaths{
    QStringLiteral(":/pictures/squares/start.bmp"),
    QStringLiteral(":/pictures/squares/rest.bmp"),
    QStringLiteral(":/pictures/squares/pears.bmp"),
    QStringLiteral(":/pictures/squares/apples.bmp"),
    QStringLiteral(":/pictures/squares/lemons.bmp"),
    QStringLiteral(":/pictures/squares/peaches.bmp"),
    QStringLiteral(":/pictures/squares/grapes.bmp"),
    QStringLiteral(":/pictures/squares/limes.bmp"),
    QStringLiteral(":/pictures/squares/oranges.bmp"),
};

// One lane: its name, used both as the row tag and as the answer expected from nearestLane. It
// also holds the file names of its empty and piece pictures under the data directory, and the
// colour its pictures should average closest to.
struct Lane {
    const char* name;
    const char* emptyFile;
    const char* pieceFile;
    QRgb reference;
};

constexpr std::array<Lane, 4> lanes{{
    {"red", "rw.bmp", "vred.bmp", qRgb(255, 0, 0)},
    {"green", "gw.bmp", "vgreen.bmp", qRgb(0, 255, 0)},
    {"blue", "bw.bmp", "vblue.bmp", qRgb(0, 0, 255)},
    {"yellow", "yw.bmp", "vyellow.bmp", qRgb(255, 255, 0)},
}};

// The macro is joined by string-literal concatenation, so it must expand to a string literal.
QString dataPath(const char* file) {
    return QStringLiteral(GLEANERY_DATA_DIR "/") + QString::fromLatin1(file);
}

// Bits per pixel from a BMP file's information header.
int bmpBitCount(const QString& path) {
    QFile file(path);
    // An unopened file, a file under 30 bytes or one without the "BM" signature gives -1, so the
    // callers' comparison with 24 then fails.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = file.read(30);
    if (header.size() < 30 || !header.startsWith("BM"))
        return -1;
    // The 14-byte file header is followed by the information header, whose 16-bit bit count sits
    // at bytes 28 and 29 of the file, stored little-endian, so the low byte comes first.
    return quint8(header.at(28)) | (quint8(header.at(29)) << 8);
}

// Sorted so that a failure message lists the same colours in the same order whatever order the
// QSet yields them.
QString hexColours(const QSet<QRgb>& colours) {
    QStringList names;
    for (QRgb colour : colours)
        names << QColor::fromRgb(colour).name();
    names.sort();
    return names.join(QLatin1Char(' '));
}

// QImageReader detects the format from the file. If it is not the expected one, the result is a
// null image, which callers treat as a failed load, so a file with the right name but other
// content is caught.
QImage readPicture(const QString& path, const QByteArray& format) {
    QImageReader reader(path);
    if (reader.format() != format)
        return {};
    return reader.read();
}

// Sums the channels in 64-bit integers, ignoring alpha, then divides by the pixel count with
// truncation. For example, two pixels with red 255 and 0 average to red 127.
QRgb averageColour(const QImage& image) {
    qint64 red = 0, green = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    }
    const qint64 count = qint64(image.width()) * image.height();
    return qRgb(int(red / count), int(green / count), int(blue / count));
}

// Picks the lane whose reference colour has the smallest squared RGB distance; the largest
// possible distance, 3 × 255² = 195075, fits in int. Example: qRgb(200, 40, 30) is 5525 from red,
// 87125 from green, 92225 from blue and 50150 from yellow, so the result is "red".
const char* nearestLane(QRgb colour) {
    const char* nearest = nullptr;
    int best = std::numeric_limits<int>::max();
    for (const Lane& lane : lanes) {
        const int dr = qRed(colour) - qRed(lane.reference);
        const int dg = qGreen(colour) - qGreen(lane.reference);
        const int db = qBlue(colour) - qBlue(lane.reference);
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the earlier lane on a tie, in the order of lanes.
        if (distance < best) {
            best = distance;
            nearest = lane.name;
        }
    }
    return nearest;
}

} // namespace

class tst_pictures : public QObject {
    Q_OBJECT

private slots:
    void squarePicture_data();
    void squarePicture();
    void squarePicturesDiffer();
    void logo_data();
    void logo();
    void cell0Picture();
    void lanePictures_data();
    void lanePictures();
    void lanesDiffer();
};

void tst_pictures::squarePicture_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QRgb>("ground");
    QTest::addColumn<QRgb>("word");

    QTest::newRow("Start") << squarePaths.at(0) << white << black;
    QTest::newRow("Rest") << squarePaths.at(1) << white << black;
    QTest::newRow("Pears") << squarePaths.at(2) << qRgb(0, 255, 255) << black;
    QTest::newRow("Apples") << squarePaths.at(3) << qRgb(255, 0, 0) << white;
    QTest::newRow("Lemons") << squarePaths.at(4) << qRgb(255, 255, 0) << black;
    QTest::newRow("Peaches") << squarePaths.at(5) << white << black;
    QTest::newRow("Grapes") << squarePaths.at(6) << qRgb(255, 0, 255) << white;
    QTest::newRow("Limes") << squarePaths.at(7) << qRgb(0, 255, 0) << black;
    QTest::newRow("Oranges") << squarePaths.at(8) << qRgb(255, 128, 64) << black;
}

void tst_pictures::squarePicture() {
    QFETCH(QString, path);
    QFETCH(QRgb, ground);
    QFETCH(QRgb, word);

    const QImage image = readPicture(path, "bmp");
    QVERIFY2(!image.isNull(), qPrintable(path));
    // The decoded QImage does not show the depth stored in the file, so the header is read
    // directly.
    QCOMPARE(bmpBitCount(path), 24);
    QCOMPARE(image.size(), QSize(89, 89));

    QSet<QRgb> colours;
    int wordPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            if (pixel == word) {
                ++wordPixels;
                // The first word pixel found outside wordBox fails the row and names its
                // coordinates.
                QVERIFY2(wordBox.contains(x, y),
                         qPrintable(QStringLiteral("word pixel at %1, %2").arg(x).arg(y)));
            }
        }
    }
    // Only the two colours are allowed: any other shade anywhere adds a third entry and fails,
    // with the sorted list in the message.
    QVERIFY2(colours == (QSet<QRgb>{ground, word}), qPrintable(hexColours(colours)));
    QVERIFY(wordPixels > 0);
    // The four corners of the 89×89 picture must show the ground colour.
    for (const QPoint corner : {QPoint(0, 0), QPoint(88, 0), QPoint(0, 88), QPoint(88, 88)})
        QCOMPARE(image.pixel(corner), ground);
}

// Loaded with QImage directly, without the format check. Each of the nine pictures is compared
// with every later one, 36 pairs in all, so no two squares may be pixel-identical.
void tst_pictures::squarePicturesDiffer() {
    QList<QImage> images;
    for (const QString& path : squarePaths)
        images << QImage(path);
    for (qsizetype i = 0; i < images.size(); ++i) {
        QVERIFY2(!images.at(i).isNull(), qPrintable(squarePaths.at(i)));
        for (qsizetype j = i + 1; j < images.size(); ++j)
            QVERIFY2(images.at(i) != images.at(j),
                     qPrintable(squarePaths.at(i) + QStringLiteral(" = ") + squarePaths.at(j)));
    }
}

void tst_pictures::logo_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");

    QTest::newRow("welcome screen")
        << QStringLiteral(":/pictures/logo.jpg") << QByteArray("jpeg") << QSize(239, 203);
    QTest::newRow("About box") << QStringLiteral(":/pictures/logo-small.bmp") << QByteArray("bmp")
                               << QSize(83, 71);
}

void tst_pictures::logo() {
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    const QImage image = readPicture(path, format);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    // A colour JPEG decodes to 32-bit RGB; a grey-scale one would decode to 8 bits.
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QVERIFY(!image.isGrayscale());
    // Only the BMP row has its stored bit depth read; the JPEG is checked by its decoded format
    // alone.
    if (format == "bmp")
        QCOMPARE(bmpBitCount(path), 24);
}

// Every pixel of the 25×25 picture must be yellow; the comparison stops at the first pixel that
// differs.
void tst_pictures::cell0Picture() {
    const QString path = QStringLiteral(":/pictures/cell0-yellow.bmp");
    const QImage image = readPicture(path, "bmp");
    QVERIFY(!image.isNull());
    QCOMPARE(bmpBitCount(path), 24);
    QCOMPARE(image.size(), QSize(25, 25));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), qRgb(255, 255, 0));
    }
}

void tst_pictures::lanePictures_data() {
    QTest::addColumn<QString>("emptyPath");
    QTest::addColumn<QString>("piecePath");
    QTest::addColumn<QString>("lane");

    for (const Lane& lane : lanes)
        QTest::newRow(lane.name) << dataPath(lane.emptyFile) << dataPath(lane.pieceFile)
                                 << QString::fromLatin1(lane.name);
}

void tst_pictures::lanePictures() {
    QFETCH(QString, emptyPath);
    QFETCH(QString, piecePath);
    QFETCH(QString, lane);

    const QImage empty = readPicture(emptyPath, "bmp");
    const QImage piece = readPicture(piecePath, "bmp");
    QVERIFY2(!empty.isNull(), qPrintable(emptyPath));
    QVERIFY2(!piece.isNull(), qPrintable(piecePath));
    QCOMPARE(bmpBitCount(emptyPath), 24);
    QCOMPARE(bmpBitCount(piecePath), 24);
    // Both pictures must fit within laneCellInner in each direction; smaller sizes are accepted.
    for (const QImage& image : {empty, piece}) {
        QVERIFY(image.width() <= laneCellInner);
        QVERIFY(image.height() <= laneCellInner);
    }
    QVERIFY(empty != piece);
    // Each picture's average colour must lie closest to its own lane's reference, so a file
    // swapped between lanes fails here.
    QCOMPARE(QString::fromLatin1(nearestLane(averageColour(empty))), lane);
    QCOMPARE(QString::fromLatin1(nearestLane(averageColour(piece))), lane);
}

// Only the empty pictures are compared pairwise, 6 pairs for the four lanes; the piece pictures of
// different lanes are not compared with each other.
void tst_pictures::lanesDiffer() {
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        const QImage one(dataPath(lanes[i].emptyFile));
        QVERIFY2(!one.isNull(), lanes[i].emptyFile);
        for (std::size_t j = i + 1; j < lanes.size(); ++j)
            QVERIFY2(one != QImage(dataPath(lanes[j].emptyFile)), lanes[j].emptyFile);
    }
}

QTEST_MAIN(tst_pictures)
#include "tst_pictures.moc"
