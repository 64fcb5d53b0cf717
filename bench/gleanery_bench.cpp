#include "app/AppInfo.h"
#include "app/AppTitleCaption.h"
#include "app/MDIForm1.h"
#include "app/ProgramFilePath.h"
#include "board/BoardTables.h"
#include "board/Form1.h"
#include "platform/DesktopPlatform.h"
#include "platform/Forms.h"
#include "platform/WindowStyle.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kDefaultRepetitions = 200;

// The distinct files that one lay-out shows: each lane's empty picture and its piece.
QStringList layOutFiles() {
    QStringList files;
    for (const LaneRow& lane : LaneTable)
        files << ProgramFilePath(QString::fromLatin1(lane.tag));
    for (const LaneRow& lane : LaneTable)
        files << ProgramFilePath(QString::fromLatin1(lane.pieceFile));
    return files;
}

// A program folder holding the shipped pictures, with rw.bmp replaced by a 4000 x 3000 PNG
// file of a picture in smooth shades with fine grain, as a photo would be.
bool makePhotoSet(const QString& shipped, const QTemporaryDir& folder) {
    const QDir from(shipped);
    for (const QString& name : from.entryList(QDir::Files)) {
        if (!QFile::copy(from.filePath(name), folder.filePath(name)))
            return false;
    }
    QImage photo(4000, 3000, QImage::Format_RGB32);
    quint32 grain = 1;
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            grain = grain * 1103515245u + 12345u;
            const int noise = int(grain >> 28);
            row[x] =
                qRgb((x / 16 + noise) % 256, (y / 12 + noise) % 256, ((x + y) / 28 + noise) % 256);
        }
    }
    const QString rw = folder.filePath(QStringLiteral("rw.bmp"));
    return QFile::remove(rw) && photo.save(rw, "PNG");
}

// Mean time of one run of work, in microseconds.
double timeEach(int repetitions, const std::function<void(int)>& work) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repetitions; ++i)
        work(i);
    return double(timer.nsecsElapsed()) / 1000.0 / repetitions;
}

// Keeps the compiler from dropping the bare loads.
volatile qsizetype g_sink = 0;

void loadAll(const QStringList& files) {
    for (const QString& file : files)
        g_sink = g_sink + QImage(file).sizeInBytes();
}

void report(const char* what, double board, double bare) {
    std::printf("%-22s %10.1f us   bare loads %10.1f us   ratio %6.2f\n", what, board, bare,
                bare > 0 ? board / bare : 0.0);
}

// Times a lay-out and one accepted move on the board, each beside the bare loads of the
// distinct files it shows, with the pictures of the folder.
void measure(Form1* board, int repetitions) {
    std::printf("%d repetitions, pictures from %s\n", repetitions,
                qPrintable(AppInfo::programFolder()));
    const QStringList files = layOutFiles();
    const double layOut = timeEach(repetitions, [board](int) { board->LayOutBoard(true); });
    const double bareLayOut = timeEach(repetitions, [&files](int) { loadAll(files); });
    report("LayOutBoard", layOut, bareLayOut);

    // The red piece goes back and forth between two cells: every drop is an accepted move.
    const double move = timeEach(repetitions, [board](int i) {
        if (i % 2 == 0)
            board->Picture2_DragDrop(1, 2);
        else
            board->Picture2_DragDrop(2, 1);
    });
    const QStringList moveFiles{ProgramFilePath(QStringLiteral("vred.bmp")),
                                ProgramFilePath(QStringLiteral("rw.bmp"))};
    const double bareMove = timeEach(repetitions, [&moveFiles](int) { loadAll(moveFiles); });
    report("one accepted move", move, bareMove);
}

bool allReadable() {
    for (const QString& file : layOutFiles()) {
        if (QImage(file).isNull()) {
            std::fprintf(stderr, "gleanery-bench: cannot read %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    WindowStyle::installFontSubstitutes();

    const QStringList arguments = QApplication::arguments();
    bool isNumber = false;
    int repetitions = arguments.size() > 1 ? arguments.at(1).toInt(&isNumber) : 0;
    if (!isNumber || repetitions <= 0)
        repetitions = kDefaultRepetitions;
    const QString shipped =
        arguments.size() > 2 ? arguments.at(2) : QStringLiteral(GLEANERY_BENCH_DATA_DIR);
    AppInfo::setProgramFolder(shipped);
    if (!allReadable())
        return 1;

    const AppTitleCaption caption;
    DesktopPlatform platform(caption);
    auto* frame = Forms::load<MDIForm1>();
    frame->mnuStart->trigger();
    Form1* board = Forms::find<Form1>();
    if (!board || platform.session().hasEnded()) {
        std::fprintf(stderr, "gleanery-bench: the board did not open\n");
        return 1;
    }
    measure(board, repetitions);

    // The photo takes far longer to decode than the shipped pictures: fewer repetitions.
    const QTemporaryDir photoSet;
    if (!photoSet.isValid() || !makePhotoSet(shipped, photoSet)) {
        std::fprintf(stderr, "gleanery-bench: cannot write the photo set\n");
        return 1;
    }
    AppInfo::setProgramFolder(photoSet.path());
    if (!allReadable())
        return 1;
    std::printf("rw.bmp: a 4000 x 3000 PNG file of %lld bytes\n",
                qlonglong(QFileInfo(photoSet.filePath(QStringLiteral("rw.bmp"))).size()));
    measure(board, std::max(1, repetitions / 20));

    Forms::unloadAll();
    return 0;
}
