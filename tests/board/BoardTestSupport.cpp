/*
 * Helpers for board tests: opening the board through the main frame's start action, and finding
 * which cells show their lane's empty or piece picture. They also list the program paths of the
 * lane pictures and describe how a widget's border is painted, from a grab of it.
 */
#include "BoardTestSupport.h"

#include "app/MDIForm1.h"
#include "app/ProgramFilePath.h"
#include "board/Form1.h"
#include "board/LaneCell.h"
#include "platform/Forms.h"

#include <QAction>
#include <QColor>
#include <QSet>
#include <QStringList>
#include <QWidget>

namespace {

struct LaneFiles {
    const char* empty;
    const char* piece;
};

// Read apart from the board's own tables, so that a fault in them shows.
constexpr LaneFiles kRed{"rw.bmp", "vred.bmp"};
constexpr LaneFiles kGreen{"gw.bmp", "vgreen.bmp"};
constexpr LaneFiles kBlue{"bw.bmp", "vblue.bmp"};
constexpr LaneFiles kYellow{"yw.bmp", "vyellow.bmp"};

// Cell 0 belongs to green along with 31..60; red, blue and yellow take 1..30, 61..90 and 91..120.
// Anything outside 0..120 gives nullptr, which the loops below never reach.
const LaneFiles* laneByIndex(int cell) {
    if (cell >= 1 && cell <= 30)
        return &kRed;
    if (cell == 0 || (cell >= 31 && cell <= 60))
        return &kGreen;
    if (cell >= 61 && cell <= 90)
        return &kBlue;
    if (cell >= 91 && cell <= 120)
        return &kYellow;
    return nullptr;
}

// The colours of one edge of a grabbed box, leaving out the corner pixels that two edges
// share.
QSet<QRgb> edgeColours(const QImage& image, const QPoint& from, const QPoint& step, int length) {
    QSet<QRgb> colours;
    // Runs i from 1 to length - 2, so a 10-pixel edge yields 8 samples. RGB_MASK drops alpha so
    // that only colour is compared.
    for (int i = 1; i < length - 1; ++i)
        colours.insert(image.pixel(from + i * step) & RGB_MASK);
    return colours;
}

QString describe(const QSet<QRgb>& colours) {
    QStringList names;
    for (const QRgb colour : colours)
        names << QColor(colour).name();
    names.sort();
    return names.join(QLatin1Char('/'));
}

} // namespace

QString paintedBorder(QWidget* box) {
    const QImage image = box->grab().toImage();
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    const QSet<QRgb> top = edgeColours(image, {0, 0}, {1, 0}, image.width());
    const QSet<QRgb> left = edgeColours(image, {0, 0}, {0, 1}, image.height());
    const QSet<QRgb> lower = edgeColours(image, {0, bottom}, {1, 0}, image.width());
    const QSet<QRgb> rightEdge = edgeColours(image, {right, 0}, {0, 1}, image.height());
    // "flat" needs one colour on all four edges. "three-dimensional" needs top and left to share
    // one colour and bottom and right another, with top/left darker by qGray. Any other pattern,
    // including a lighter top/left, gets a per-edge listing.
    const bool uniform = top.size() == 1 && left == top && lower.size() == 1 && rightEdge == lower;
    if (uniform && top == lower)
        return QStringLiteral("flat");
    if (uniform && qGray(*top.begin()) < qGray(*lower.begin()))
        return QStringLiteral("three-dimensional");
    return QStringLiteral("top %1, left %2, bottom %3, right %4")
        .arg(describe(top), describe(left), describe(lower), describe(rightEdge));
}

// The shipped files are copied into folder before the board is opened.
OpenedBoard::OpenedBoard() {
    folder.copyAllShipped();
    board = openBoard();
}

Form1* openBoard() {
    auto* frame = Forms::load<MDIForm1>();
    // A frame that fails to load yields nullptr; otherwise Form1 is looked up only after mnuStart
    // has been triggered.
    if (!frame)
        return nullptr;
    frame->mnuStart->trigger();
    return Forms::find<Form1>();
}

QImage shippedPicture(const QString& name) {
    return QImage(QStringLiteral(GLEANERY_DATA_DIR "/") + name);
}

QString programFile(const QString& name) {
    return ProgramFilePath(name);
}

QList<int> cellsShowingPieces(const Form1* board) {
    QList<int> cells;
    for (int cell = 0; cell <= 120; ++cell) {
        const LaneFiles* lane = laneByIndex(cell);
        const QImage& shown = board->Picture2[static_cast<std::size_t>(cell)]->picture();
        // The shipped picture is reloaded for every cell and compared pixel for pixel with what
        // the cell holds.
        if (shown == shippedPicture(QString::fromLatin1(lane->piece)))
            cells << cell;
    }
    return cells;
}

QList<int> cellsShowingNeither(const Form1* board) {
    QList<int> cells;
    for (int cell = 0; cell <= 120; ++cell) {
        const LaneFiles* lane = laneByIndex(cell);
        const QImage& shown = board->Picture2[static_cast<std::size_t>(cell)]->picture();
        // A cell counts here only when it matches neither its lane's piece picture nor its empty
        // picture.
        if (shown != shippedPicture(QString::fromLatin1(lane->piece)) &&
            shown != shippedPicture(QString::fromLatin1(lane->empty)))
            cells << cell;
    }
    return cells;
}

QStringList layOutReads() {
    QStringList reads;
    // Returns the eight paths in this order: the empty pictures of red, green, blue and yellow,
    // then their piece pictures.
    for (const char* name : {"rw.bmp", "gw.bmp", "bw.bmp", "yw.bmp", "vred.bmp", "vgreen.bmp",
                             "vblue.bmp", "vyellow.bmp"})
        reads << programFile(QString::fromLatin1(name));
    return reads;
}
