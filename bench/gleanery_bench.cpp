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
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

constexpr int kDefaultRepetitions = 200;

// The files of one lay-out, in the order the board reads them.
QStringList layOutFiles() {
    QStringList files;
    for (const LaneRow& lane : LaneTable) {
        const int cells = lane.last - lane.first + 1 + (lane.thenCell == kNoCell ? 0 : 1);
        for (int i = 0; i < cells; ++i)
            files << ProgramFilePath(QString::fromLatin1(lane.tag));
    }
    for (const LaneRow& lane : LaneTable)
        files << ProgramFilePath(QString::fromLatin1(lane.pieceFile));
    return files;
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
    AppInfo::setProgramFolder(arguments.size() > 2 ? arguments.at(2)
                                                   : QStringLiteral(GLEANERY_BENCH_DATA_DIR));

    const QStringList files = layOutFiles();
    for (const QString& file : files) {
        if (QImage(file).isNull()) {
            std::fprintf(stderr, "gleanery-bench: cannot read %s\n", qPrintable(file));
            return 1;
        }
    }

    const AppTitleCaption caption;
    DesktopPlatform platform(caption);
    auto* frame = Forms::load<MDIForm1>();
    frame->mnuStart->trigger();
    Form1* board = Forms::find<Form1>();
    if (!board || platform.session().hasEnded()) {
        std::fprintf(stderr, "gleanery-bench: the board did not open\n");
        return 1;
    }

    std::printf("%d repetitions, pictures from %s\n", repetitions,
                qPrintable(AppInfo::programFolder()));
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

    Forms::unloadAll();
    return 0;
}
