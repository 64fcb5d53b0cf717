#include "FifoGuard.h"

#include "platform/FilePictures.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

const QString kShipped = QStringLiteral(GLEANERY_DATA_DIR "/rw.bmp");

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void put32(QByteArray& bytes, qsizetype offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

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

// A 2 x 2 picture of 8-bit colour indices, run-length encoded, with a palette of two colours.
QByteArray rle8Picture() {
    const QByteArray palette("\x00\x00\xff\x00\xff\x00\x00\x00", 8);
    // Two runs of two pixels, each ended by an end of line; then the end of the picture.
    const QByteArray pixels("\x02\x00\x00\x00\x02\x01\x00\x01", 8);
    const quint32 offset = 14 + 40 + quint32(palette.size());
    return "BM" + le32(offset + quint32(pixels.size())) + le32(0) + le32(offset) + le32(40) +
           le32(2) + le32(2) + le16(1) + le16(8) + le32(1) + le32(quint32(pixels.size())) +
           le32(0) + le32(0) + le32(2) + le32(0) + palette + pixels;
}

// A 2 x 2 picture of 24-bit pixels with the 12-byte header of the oldest BMP files.
QByteArray coreHeaderPicture() {
    const QByteArray pixels(16, '\x40');
    const quint32 offset = 14 + 12;
    return "BM" + le32(offset + quint32(pixels.size())) + le32(0) + le32(offset) + le32(12) +
           le16(2) + le16(2) + le16(1) + le16(24) + pixels;
}

// The failure text of the load, or "" when it loads a picture.
QString failureOf(const QString& path) {
    try {
        return FilePictures().load(path).isNull() ? QStringLiteral("null picture") : QString();
    } catch (const RuntimeError& error) {
        return error.message();
    }
}

} // namespace

class FilePicturesTest : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(FilePictures().load(path), QImage(path));
    }

    void picturesShorterThanTheirHeadersSayAreInvalid_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        // The shipped picture: a 54-byte header, then 21 rows of 64 bytes, 1398 bytes in all.
        const QByteArray shipped = readFile(kShipped);
        QCOMPARE(shipped.size(), 1398);
        QTest::newRow("whole") << shipped << true;
        QTest::newRow("with bytes after its end") << shipped + QByteArray(100, 'x') << true;
        for (int length : {0, 1, 2, 13, 14, 17, 18, 30, 53, 54, 55, 100, 1334, 1397})
            QTest::addRow("cut at %d", length) << shipped.left(length) << false;

        QByteArray recordsMore = shipped;
        put32(recordsMore, 2, 1399);
        QTest::newRow("records a size beyond its end") << recordsMore << false;
        QByteArray recordsLess = shipped.left(1000);
        put32(recordsLess, 2, 1000);
        QTest::newRow("pixel rows beyond its end") << recordsLess << false;
        QByteArray pixelsLater = shipped;
        put32(pixelsLater, 10, 1398);
        QTest::newRow("pixel data said to start at its end") << pixelsLater << false;

        const QByteArray rle = rle8Picture();
        QTest::newRow("run-length encoded, whole") << rle << true;
        QTest::newRow("run-length encoded, cut") << rle.chopped(3) << false;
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
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.bmp"))));
        QVERIFY(QFile::link(kShipped, dir.filePath(QStringLiteral("link.bmp"))));
        const FifoGuard fifo(dir.filePath(QStringLiteral("fifo.bmp")));
        QVERIFY(fifo.made());
        const QString path = dir.filePath(name);
        QCOMPARE(failureOf(path),
                 failure.isEmpty() ? failure : failure + QStringLiteral(": ") + path);
    }
};

QTEST_GUILESS_MAIN(FilePicturesTest)
#include "tst_filepictures.moc"
