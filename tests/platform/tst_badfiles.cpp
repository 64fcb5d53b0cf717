#include "PictureBytes.h"

#include "platform/SequentialFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");
const QByteArray kNotAccepted = "no\r\n";
const QByteArray kAccepted = "yes\r\n";
// A bound for a child that would otherwise hang the suite; a healthy run takes a second.
constexpr int kHangBoundMs = 120000;
constexpr int kNotEnded = -1;
// Far more levels than one stack frame each would fit in the stack.
constexpr int kDeepLevels = 200000;
// The most memory a run on a bad file may take: a file that claims what it cannot hold is
// refused before anything is allocated for the claim.
constexpr qint64 kBadFilePeakKiB = 256 * 1024;

// What the child program reports of its run.
struct Outcome {
    bool finished = false;
    QStringList messages;
    QStringList shown;
    int ended = kNotEnded;
    qint64 peakKiB = 0;
    QByteArray output;
};

Outcome parse(QProcess& child) {
    Outcome outcome;
    outcome.output = child.readAllStandardOutput();
    for (const QByteArray& line : outcome.output.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(QLatin1String("message ")))
            outcome.messages << text.mid(8);
        else if (text.startsWith(QLatin1String("shown ")))
            outcome.shown << text.mid(6);
        else if (text.startsWith(QLatin1String("ended ")))
            outcome.ended = text.mid(6).toInt();
        else if (text.startsWith(QLatin1String("peak ")))
            outcome.peakKiB = text.mid(5).toLongLong();
    }
    return outcome;
}

// Runs the child to its end, in the given environment or this process's own; one that
// outlives the bound is killed and reported unfinished.
Outcome runChild(const QStringList& arguments, const QProcessEnvironment& environment = {}) {
    QProcess child;
    if (!environment.isEmpty())
        child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral(BADFILE_CHILD), arguments);
    child.closeWriteChannel();
    const bool finished = child.waitForFinished(kHangBoundMs);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    Outcome outcome = parse(child);
    outcome.finished = finished && child.exitStatus() == QProcess::NormalExit;
    if (!outcome.finished)
        outcome.output += "\n[killed or crashed] " + child.readAllStandardError();
    return outcome;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The files in the folder that the process holds open.
QStringList openFilesIn(qint64 pid, const QString& folder) {
    QStringList files;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& link : descriptors.entryInfoList(QDir::System | QDir::Files)) {
        const QString target = link.symLinkTarget();
        if (target.startsWith(folder + QLatin1Char('/')))
            files << target;
    }
    return files;
}

// A BMP file of 24-bit pixels, as a player's own picture would be, in stripes of colour.
bool writeLargePicture(const QString& path, const QSize& size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb(x % 256, y % 256, (x / 7) % 256);
    }
    return picture.save(path, "BMP");
}

QByteArray deepRegistryExport() {
    QByteArray path = "HKEY_LOCAL_MACHINE";
    path.reserve(path.size() + 2 * kDeepLevels);
    for (int level = 0; level < kDeepLevels; ++level)
        path += "\\a";
    return "Windows Registry Editor Version 5.00\r\n\r\n[" + path +
           "]\r\n\"PATH\"=\"/bin/true\"\r\n";
}

// A GIF file of 40 x 30 pixels in four colours.
QByteArray shadedGif() {
    QByteArray indices;
    for (int i = 0; i < 40 * 30; ++i)
        indices += char((i / 3 + i / 40) % 4);
    return PictureBytes::gifFile(40, 30, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), 0},
                                 indices);
}

// A small picture file that claims what it cannot hold or that its format does not allow.
QByteArray badPicture(const QString& fault) {
    using namespace PictureBytes;
    const QByteArray palette("\x00\x00\xff\x00\xff\x00\x00\x00", 8);
    if (fault == QLatin1String("top-down RLE8"))
        return bmpFile(21, -21, 8, kRle8, palette,
                       QByteArray("\x05\x01\x00\x00\x03\x02\x00\x01", 8));
    if (fault == QLatin1String("overflowing header"))
        return bmpFile(0x7fffffff, 0x7fffffff, 32, 7, {}, QByteArray(16, '\0'));
    if (fault == QLatin1String("PNG chunk past its end")) {
        QImage picture(21, 21, QImage::Format_RGB32);
        picture.fill(qRgb(200, 0, 0));
        return pngWithLongChunk(picture);
    }
    return {};
}

// A program folder holding everything that ships, with agree.dat as given.
class Installation {
public:
    explicit Installation(const QByteArray& agreeDat) {
        const QDir shipped(QStringLiteral(GLEANERY_DATA_DIR));
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), path(name));
        QFile::remove(path("agree.dat"));
        writeFile(path("agree.dat"), agreeDat);
    }
    ~Installation() {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString folder() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList names() const {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Puts the fault in place of the named file: "fifo", "zero" (a link to /dev/zero),
    // "folder", "cut N" (its first N bytes), "deep" (a registry export nested very deep),
    // "gif bomb" (a tiny GIF file of a picture too large to decode), "JPEG cut N", "PNG cut
    // N" or "GIF cut N" (the first N bytes of a small picture of that kind, all but -N when N
    // is negative), or one of the pictures of badPicture(). "as shipped" leaves the file as
    // it is.
    bool spoil(const QString& name, const QString& fault) const {
        const QString file = path(name);
        const QByteArray bytes = readFile(file);
        if (fault == QLatin1String("as shipped"))
            return true;
        QFile::remove(file);
        const QStringList words = fault.split(QLatin1Char(' '));
        if (words.size() == 3 && words.at(1) == QLatin1String("cut")) {
            const QByteArray picture = words.at(0) == QLatin1String("GIF")
                                           ? shadedGif()
                                           : PictureBytes::shadedPicture(qPrintable(words.at(0)));
            const int cut = words.at(2).toInt();
            const qsizetype length = cut < 0 ? picture.size() + cut : cut;
            writeFile(file, picture.left(length));
            return length > 0 && picture.size() > length;
        }
        if (const QByteArray picture = badPicture(fault); !picture.isEmpty()) {
            writeFile(file, picture);
            return true;
        }
        if (fault == QLatin1String("fifo"))
            return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0;
        if (fault == QLatin1String("zero"))
            return QFile::link(QStringLiteral("/dev/zero"), file);
        if (fault == QLatin1String("folder"))
            return QDir().mkdir(file);
        if (fault.startsWith(QLatin1String("cut "))) {
            writeFile(file, bytes.left(fault.mid(4).toInt()));
            return QFileInfo(file).size() == fault.mid(4).toInt();
        }
        if (fault == QLatin1String("deep")) {
            writeFile(file, deepRegistryExport());
            return true;
        }
        if (fault == QLatin1String("gif bomb")) {
            writeFile(file, PictureBytes::gifBomb());
            return true;
        }
        return false;
    }

private:
    QTemporaryDir m_dir;
};

// Longer than the "yes" CR LF that replaces it, so that a write in place that is not cut to
// its new text shows the old bytes after it.
const QByteArray kLongNotAccepted = "no,and more than the acceptance\r\n";

// Makes the installation a shared one: its folder takes no new file and nothing in it is
// writable but agree.dat, which everyone may write.
bool shareReadOnly(const Installation& installed) {
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    for (const QString& name : installed.names()) {
        if (!QFile::setPermissions(installed.path(name), readable))
            return false;
    }
    return QFile::setPermissions(installed.path("agree.dat"), readable | writable) &&
           QFile::setPermissions(installed.folder(), readable | enterable);
}

// Starts the child program so that the acceptance is refused, as `arguments` arrange, and
// checks what the player sees: the licence, then the standard message naming agree.dat with
// `failure`, no frame, and the program folder as it was, agree.dat holding `agreeDat`.
void checkAcceptanceRefused(const Installation& installed, const QStringList& arguments,
                            const QString& failure, const QByteArray& agreeDat) {
    const QStringList before = installed.names();
    const Outcome outcome = runChild(arguments);

    QVERIFY2(outcome.finished, outcome.output.constData());
    QCOMPARE(outcome.messages,
             QStringList{failure + QStringLiteral(": ") + installed.path("agree.dat")});
    QCOMPARE(outcome.ended, 1);
    QVERIFY(outcome.shown.contains("frmAgree"));
    QVERIFY(!outcome.shown.contains("MDIForm1"));
    QCOMPARE(readFile(installed.path("agree.dat")), agreeDat);
    QCOMPARE(installed.names(), before);
}

// The item that start-up reads from agree.dat.
QString firstItemOf(const QString& path) {
    constexpr int kFile = 1;
    SequentialFiles::openForInput(kFile, path);
    const QString item = SequentialFiles::inputItem(kFile);
    SequentialFiles::close(kFile);
    return item;
}

// Starts the child on the write scenario and returns the first line it prints: "ready" once
// it has stopped at its stage.
QByteArray startStopped(QProcess& child, const QStringList& arguments) {
    child.start(QStringLiteral(BADFILE_CHILD), arguments);
    while (!child.canReadLine() && child.waitForReadyRead(kHangBoundMs)) {
    }
    return child.readLine().trimmed();
}

} // namespace

class BadFilesTest : public QObject {
    Q_OBJECT

private slots:
    void badFilesGiveTheStandardMessage_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QByteArray>("agreeDat");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("ended");
        QTest::addColumn<QString>("neverShown");

        const QString notRegular = QStringLiteral("Path/File access error: %1/");
        const QString invalid = QStringLiteral("Invalid picture: %1/");
        for (const char* name : {"agree.dat", "license.txt"}) {
            for (const char* fault : {"fifo", "zero", "folder"}) {
                QTest::addRow("%s %s", name, fault) << "start" << kNotAccepted << name << fault
                                                    << notRegular + name << 1 << "frmAgree";
            }
        }
        for (const char* fault : {"fifo", "zero", "folder"}) {
            QTest::addRow("rw.bmp %s", fault) << "board" << kAccepted << "rw.bmp" << fault
                                              << notRegular + "rw.bmp" << 1 << "Form1";
        }
        // The shipped pictures hold a 54-byte header, then their pixel data, 1398 bytes in all.
        for (int length : {2, 14, 30, 54, 100, 1397}) {
            QTest::addRow("rw.bmp cut at %d", length)
                << "board" << kAccepted << "rw.bmp" << QStringLiteral("cut %1").arg(length)
                << invalid + "rw.bmp" << 1 << "Form1";
        }
        QTest::newRow("vyellow.bmp cut at its pixel data")
            << "board" << kAccepted << "vyellow.bmp"
            << "cut 54" << invalid + "vyellow.bmp" << 1 << "Form1";
        QTest::newRow("rw.bmp a GIF of 5600 x 5600 pixels")
            << "board" << kAccepted << "rw.bmp"
            << "gif bomb" << QStringLiteral("Out of memory: %1/rw.bmp") << 1 << "Form1";
        // Cut where the toolkit's readers cannot read a header, inside it and, for a PNG file,
        // in its pixels; a negative length leaves out that many bytes at the end. (A GIF file
        // cut in its pixels shows the pixels it holds.)
        const QList<QPair<const char*, QList<int>>> cuts{
            {"JPEG", {4, 20, 40, 100, 300}},
            {"PNG", {4, 20, 40, 100, -13}},
            {"GIF", {4, 13, 20, 30, 35}},
        };
        for (const auto& [kind, lengths] : cuts) {
            for (int length : lengths) {
                QTest::addRow("rw.bmp a %s cut at %d", kind, length)
                    << "board" << kAccepted << "rw.bmp"
                    << QStringLiteral("%1 cut %2").arg(QLatin1String(kind)).arg(length)
                    << invalid + "rw.bmp" << 1 << "Form1";
            }
        }
        QTest::newRow("rw.bmp a top-down run-length BMP")
            << "board" << kAccepted << "rw.bmp"
            << "top-down RLE8" << invalid + "rw.bmp" << 1 << "Form1";
        QTest::newRow("rw.bmp a BMP whose size overflows")
            << "board" << kAccepted << "rw.bmp"
            << "overflowing header" << QStringLiteral("Out of memory: %1/rw.bmp") << 1 << "Form1";
        QTest::newRow("rw.bmp a PNG chunk longer than the file")
            << "board" << kAccepted << "rw.bmp"
            << "PNG chunk past its end" << invalid + "rw.bmp" << 1 << "Form1";
        QTest::newRow("rw.bmp rewritten while it is read")
            << "board-changing" << kAccepted << "rw.bmp"
            << "as shipped" << invalid + "rw.bmp" << 1 << "Form1";
        for (const char* fault : {"deep", "fifo", "zero", "folder"}) {
            QTest::addRow("registry.reg %s", fault) << "sysinfo" << kAccepted << "registry.reg"
                                                    << fault << kUnavailable << kNotEnded << "";
        }
    }

    void badFilesGiveTheStandardMessage() {
        QFETCH(QString, scenario);
        QFETCH(QByteArray, agreeDat);
        QFETCH(QString, name);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(int, ended);
        QFETCH(QString, neverShown);
        const Installation installed(agreeDat);
        writeFile(installed.path("registry.reg"), "Windows Registry Editor Version 5.00\r\n");
        QVERIFY(installed.spoil(name, fault));

        QStringList arguments{scenario, installed.folder()};
        if (scenario != QLatin1String("start") && scenario != QLatin1String("board"))
            arguments << installed.path(name);
        // Memory that the C library hands out or takes back is filled with a byte that is not
        // 0, so that a value read before it is set shows.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MALLOC_PERTURB_"), QStringLiteral("65"));
        const Outcome outcome = runChild(arguments, environment);

        QVERIFY2(outcome.finished, outcome.output.constData());
        QVERIFY2(outcome.peakKiB <= kBadFilePeakKiB,
                 qPrintable(QStringLiteral("peak %1 KiB").arg(outcome.peakKiB)));
        if (message.contains(QLatin1String("%1")))
            message = message.arg(installed.folder());
        QCOMPARE(outcome.messages, QStringList{message});
        QCOMPARE(outcome.ended, ended);
        if (!neverShown.isEmpty())
            QVERIFY2(!outcome.shown.contains(neverShown), outcome.output.constData());
    }

    void largeLanePicturesKeepMemoryNearTheShippedPeak_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
        QTest::newRow("4000 x 3000") << QSize(4000, 3000);
    }

    void largeLanePicturesKeepMemoryNearTheShippedPeak() {
        QFETCH(QSize, size);
        // Each cell shows 21 x 21 pixels of its picture, whatever the picture's size.
        constexpr qint64 kAllowedGrowthKiB = 150 * 1000 * 1000 / 1024;
        const Installation shipped(kAccepted);
        const Outcome usual = runChild({"board", shipped.folder()});
        QVERIFY2(usual.finished && usual.peakKiB > 0, usual.output.constData());

        const Installation installed(kAccepted);
        QVERIFY(writeLargePicture(installed.path("large.bmp"), size));
        for (const char* lane : {"rw.bmp", "gw.bmp", "bw.bmp", "yw.bmp"}) {
            QVERIFY(QFile::remove(installed.path(lane)));
            QVERIFY(QFile::link(installed.path("large.bmp"), installed.path(lane)));
        }
        const Outcome outcome = runChild({"board", installed.folder()});

        QVERIFY2(outcome.finished, outcome.output.constData());
        QCOMPARE(outcome.messages, QStringList());
        QVERIFY(outcome.shown.contains("Form1"));
        QCOMPARE(outcome.ended, kNotEnded);
        QVERIFY2(outcome.peakKiB - usual.peakKiB <= kAllowedGrowthKiB,
                 qPrintable(QStringLiteral("peak %1 KiB against %2 KiB with the shipped pictures")
                                .arg(outcome.peakKiB)
                                .arg(usual.peakKiB)));
    }

    void aFailedWriteKeepsTheOldAcceptance() {
        const Installation installed(kNotAccepted);
        // Room for two bytes only: the write of "yes" CR LF fails after the open.
        checkAcceptanceRefused(installed, {"accept", installed.folder(), "2"},
                               QStringLiteral("Device I/O error"), kNotAccepted);
    }

    void aKilledWriteKeepsTheOldAcceptance_data() {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QByteArray>("afterKill");
        QTest::addColumn<bool>("writing");
        QTest::newRow("killed after the open") << "opened" << kNotAccepted << true;
        QTest::newRow("killed after the write") << "written" << kNotAccepted << true;
        QTest::newRow("killed after the close") << "closed" << kAccepted << false;
    }

    void aKilledWriteKeepsTheOldAcceptance() {
        QFETCH(QString, stage);
        QFETCH(QByteArray, afterKill);
        QFETCH(bool, writing);
        const Installation installed(kNotAccepted);
        const QString agreeDat = installed.path("agree.dat");

        QProcess child;
        QCOMPARE(startStopped(child, {"write", agreeDat, stage}), QByteArray("ready"));

        // The child now waits, stopped where the stage left it.
        const QStringList open = openFilesIn(child.processId(), installed.folder());
        if (writing) {
            // The new text goes to a file of its own beside agree.dat, not into agree.dat.
            QCOMPARE(open.size(), 1);
            QVERIFY2(open.first() != agreeDat, qPrintable(open.first()));
            QCOMPARE(readFile(agreeDat), kNotAccepted);
        } else {
            QCOMPARE(open, QStringList());
            QCOMPARE(readFile(agreeDat), kAccepted);
        }
        child.kill();
        QVERIFY(child.waitForFinished(kHangBoundMs));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(readFile(agreeDat), afterKill);
    }

    void aFolderThatTakesNoNewFileIsWrittenInPlace() {
        const Installation installed(kLongNotAccepted);
        const QString agreeDat = installed.path("agree.dat");
        QVERIFY(shareReadOnly(installed));

        const Outcome outcome = runChild({"accept-as-nobody", installed.folder()});

        QVERIFY2(outcome.finished, outcome.output.constData());
        QCOMPARE(outcome.messages, QStringList());
        QVERIFY(outcome.shown.contains("MDIForm1"));
        QCOMPARE(outcome.ended, kNotEnded);
        QCOMPARE(readFile(agreeDat), kAccepted);
    }

    void aKilledWriteInPlaceLeavesTheOldOrTheNewAcceptance_data() {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("item");
        QTest::newRow("killed after the open") << "opened" << kLongNotAccepted << "no";
        // "yes" CR LF over the first five bytes, the old bytes after them.
        QTest::newRow("killed after the write")
            << "written" << QByteArray("yes\r\nd more than the acceptance\r\n") << "yes";
        QTest::newRow("killed after the cut") << "cut" << kAccepted << "yes";
    }

    void aKilledWriteInPlaceLeavesTheOldOrTheNewAcceptance() {
        QFETCH(QString, stage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, item);
        const Installation installed(kLongNotAccepted);
        const QString agreeDat = installed.path("agree.dat");
        QVERIFY(shareReadOnly(installed));

        QProcess child;
        QCOMPARE(startStopped(child, {"write-as-nobody", agreeDat, stage}), QByteArray("ready"));
        // Stopped where the stage left it, the child writes into agree.dat itself.
        QCOMPARE(openFilesIn(child.processId(), installed.folder()), QStringList{agreeDat});
        QCOMPARE(readFile(agreeDat), bytes);
        child.kill();
        QVERIFY(child.waitForFinished(kHangBoundMs));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QCOMPARE(readFile(agreeDat), bytes);
        QCOMPARE(firstItemOf(agreeDat), item);
    }

    void aKilledRestoreLeavesTheOldOrTheNewAcceptance_data() {
        QTest::addColumn<QByteArray>("agreeDat");
        QTest::newRow("shorter than the new text") << kNotAccepted;
        QTest::newRow("longer than the new text") << kLongNotAccepted;
    }

    // The flush to disk fails and the old bytes are being put back when the child is killed.
    void aKilledRestoreLeavesTheOldOrTheNewAcceptance() {
        QFETCH(QByteArray, agreeDat);
        const Installation installed(agreeDat);
        const QString agreeDatPath = installed.path("agree.dat");
        QVERIFY(shareReadOnly(installed));

        QProcess child;
        QCOMPARE(startStopped(child, {"write-as-nobody", agreeDatPath, "restoring"}),
                 QByteArray("ready"));
        child.kill();
        QVERIFY(child.waitForFinished(kHangBoundMs));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray bytes = readFile(agreeDatPath);
        QVERIFY2(bytes == agreeDat || firstItemOf(agreeDatPath) == QLatin1String("yes"),
                 bytes.toHex(' ').constData());
    }

    void aFailedWriteInPlaceKeepsTheOldAcceptance() {
        const Installation installed(kNotAccepted);
        QVERIFY(shareReadOnly(installed));
        // No room for a single byte: the write over the start of agree.dat fails at once.
        checkAcceptanceRefused(installed, {"accept-as-nobody", installed.folder(), "0"},
                               QStringLiteral("Device I/O error"), kNotAccepted);
    }

    void aFailingStepAfterTheWriteInPlaceKeepsTheOldAcceptance_data() {
        QTest::addColumn<QByteArray>("agreeDat");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("error");
        const QList<std::pair<const char*, const char*>> faults{
            {"ftruncate", "EIO"}, {"ftruncate", "EPERM"}, {"fsync", "EIO"},
            {"fsync", "ENOSPC"},  {"close", "EIO"},       {"close", "ENOSPC"}};
        for (const auto& [call, error] : faults) {
            // Shorter than "yes" CR LF, so the file must be cut back; and longer, so the part
            // that the cut took must come back.
            QTest::addRow("%s %s, shorter", call, error) << kNotAccepted << call << error;
            QTest::addRow("%s %s, longer", call, error) << kLongNotAccepted << call << error;
        }
    }

    void aFailingStepAfterTheWriteInPlaceKeepsTheOldAcceptance() {
        QFETCH(QByteArray, agreeDat);
        QFETCH(QString, call);
        QFETCH(QString, error);
        const Installation installed(agreeDat);
        QVERIFY(shareReadOnly(installed));
        checkAcceptanceRefused(installed, {"fault-as-nobody", installed.folder(), call, error},
                               QStringLiteral("Device I/O error"), agreeDat);
    }

    void aReadOnlyAgreeDatKeepsTheFrameClosed_data() {
        QTest::addColumn<bool>("writableFolder");
        QTest::newRow("in a read-only folder") << false;
        QTest::newRow("in a folder that everyone may write") << true;
    }

    // Root may write any file, so the acceptance is made as an ordinary user.
    void aReadOnlyAgreeDatKeepsTheFrameClosed() {
        QFETCH(bool, writableFolder);
        const Installation installed(kNotAccepted);
        const QString agreeDat = installed.path("agree.dat");
        QVERIFY(shareReadOnly(installed));
        const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const auto enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        QVERIFY(QFile::setPermissions(agreeDat, readable));
        if (writableFolder)
            QVERIFY(QFile::setPermissions(installed.folder(), readable | enterable | writable));
        checkAcceptanceRefused(installed, {"accept-as-nobody", installed.folder()},
                               QStringLiteral("Permission denied"), kNotAccepted);
    }

    void aSharedInstallWritesNothingButARegularAgreeDat_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a link to a device") << "zero";
    }

    void aSharedInstallWritesNothingButARegularAgreeDat() {
        QFETCH(QString, fault);
        const Installation installed(kNotAccepted);
        const QString agreeDat = installed.path("agree.dat");
        QVERIFY(shareReadOnly(installed));
        QVERIFY(installed.spoil("agree.dat", fault));
        // Only the FIFO is made writable by everyone: a mode set through the link to the device
        // would change the device itself.
        const auto everyone = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther |
                              QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        if (fault == QLatin1String("fifo"))
            QVERIFY(QFile::setPermissions(agreeDat, everyone));

        const Outcome outcome = runChild({"write-as-nobody", agreeDat, "written"});

        QVERIFY2(outcome.finished, outcome.output.constData());
        QCOMPARE(outcome.messages,
                 QStringList{QStringLiteral("Path/File access error: ") + agreeDat});
    }
};

QTEST_GUILESS_MAIN(BadFilesTest)
#include "tst_badfiles.moc"
