/*
 * Opens the playing board as a player does and checks what the lay-out produces. That covers each
 * Square and lane cell at its twips place, the pictures read and shown, the controls' captions,
 * fonts and colours, stacking, focus order and fixed places when the frame is resized. Later tests
 * drive Start (Command3), the frame's Start menu item, Exit and Directions after drags, ticks and
 * Win presses, and check what a new lay-out resets and what it keeps. FakePlatform records picture
 * reads, messages, beeps and session end for the tests to compare. ProgramFolder holds the files
 * the board reads, so removing or replacing one there changes what the next lay-out finds.
 */
#include "BoardTestSupport.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/ProgramFolder.h"

#include "app/MDIForm1.h"
#include "board/Form1.h"
#include "board/LaneCell.h"
#include "board/PictureBox.h"
#include "info/frmHelp1.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

// Looks a control up by its designer name. An unknown name gives nullptr through QMap::value,
// which callers then QVERIFY. The map is rebuilt on each call from the board's current members.
QWidget* control(Form1* board, const QString& name) {
    const QMap<QString, QWidget*> controls{
        {"Frame1", board->Frame1},     {"Frame2", board->Frame2},     {"Label1", board->Label1},
        {"Label2", board->Label2},     {"Label3", board->Label3},     {"Label4", board->Label4},
        {"Label5", board->Label5},     {"Label6", board->Label6},     {"Label7", board->Label7},
        {"Label8", board->Label8},     {"Label9", board->Label9},     {"Label10", board->Label10},
        {"Label11", board->Label11},   {"Label12", board->Label12},   {"Label13", board->Label13},
        {"Label14", board->Label14},   {"Label15", board->Label15},   {"Command1", board->Command1},
        {"Command2", board->Command2}, {"Command3", board->Command3}, {"Command4", board->Command4},
        {"Command5", board->Command5}, {"Command6", board->Command6}, {"Command7", board->Command7},
    };
    return controls.value(name);
}

// The text a control shows, taken from whichever of the three widget kinds it is, with QLabel
// tried first. Any other widget gives an empty string.
QString captionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        return frame->title();
    return QString();
}

// Menu-bar texts in action order, so the comparison also checks that Directions comes before Exit.
QStringList captions(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts << action->text();
    return texts;
}

// A colour as the window tables write it, 0x00BBGGRR.
QColor bgr(quint32 value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The standard colour scheme's window background (system colour 5) and window text (8).
const QColor kStandardWindowBackground(255, 255, 255);
const QColor kStandardWindowText(0, 0, 0);

// The visible child of parent that shows at a point: the last-stacked one whose place holds
// it. Unlike QWidget::childAt it also answers beyond the part that the screen shows.
QWidget* topmostAt(QWidget* parent, const QPoint& point) {
    // Only direct children are searched, so a point on a check box inside Frame1 answers Frame1
    // when the board is the parent. Walking from the last child is what makes later-stacked
    // children win.
    const QObjectList children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (child && !child->isHidden() && child->geometry().contains(point))
            return child;
    }
    return nullptr;
}

// What a Square shows of its picture, against the table of Square pictures: inside its
// one-pixel border, only the picture's ground and word colours, the word within columns
// 6 to 64 and rows 29 to 49 of the picture.
void verifySquareShows(QWidget* square, const QString& picture) {
    struct Look {
        QColor ground;
        QColor word;
    };
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const QMap<QString, Look> looks{
        {"Start", {white, black}},
        {"Rest", {white, black}},
        {"Pears", {QColor(0, 255, 255), black}},
        {"Apples", {QColor(255, 0, 0), white}},
        {"Lemons", {QColor(255, 255, 0), black}},
        {"Peaches", {white, black}},
        {"Grapes", {QColor(255, 0, 255), white}},
        {"Limes", {QColor(0, 255, 0), black}},
        {"Oranges", {QColor(255, 128, 64), black}},
    };
    QVERIFY2(looks.contains(picture), qPrintable(picture));
    const Look look = looks.value(picture);
    // Grabs what the box paints and walks the pixels inside its border. Each pixel either has the
    // word colour, and grows the word's bounding rectangle, or must have the ground colour.
    const QImage shown = square->grab().toImage();
    constexpr int kBorder = 1;
    QRect word;
    for (int y = kBorder; y < shown.height() - kBorder; ++y) {
        for (int x = kBorder; x < shown.width() - kBorder; ++x) {
            const QColor colour(shown.pixel(x, y));
            if (colour == look.word) {
                // Subtracting the border turns window pixels into picture coordinates, so the word
                // box can be compared with columns 6 to 64 and rows 29 to 49.
                word |= QRect(x - kBorder, y - kBorder, 1, 1);
                continue;
            }
            QVERIFY2(colour == look.ground,
                     qPrintable(QStringLiteral("%1 at (%2, %3)").arg(colour.name()).arg(x).arg(y)));
        }
    }
    // A picture showing only its ground would leave the word rectangle empty and fail here.
    QVERIFY(!word.isEmpty());
    QVERIFY2(QRect(QPoint(6, 29), QPoint(64, 49)).contains(word),
             qPrintable(QStringLiteral("word at %1,%2 to %3,%4")
                            .arg(word.left())
                            .arg(word.top())
                            .arg(word.right())
                            .arg(word.bottom())));
}

// Searches all widgets, not only the MDI area, so it also reaches a board that a failed load left
// hidden and parentless. It returns the first Form1 met.
Form1* findBoard() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* board = qobject_cast<Form1*>(widget))
            return board;
    }
    return nullptr;
}

} // namespace

class tst_BoardLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void opensMaximisedWithItsMenu();
    void squaresAndTheirCells_data();
    void squaresAndTheirCells();
    void cell74StandsFurtherLeft();
    void hiddenCells();
    void creationValues();
    void lanesAfterSetUp_data();
    void lanesAfterSetUp();
    void layOutReadsEveryPictureInOrder();
    void cellsShowTheirPictureFromTheInnerCorner();
    void aLargeLanePictureShowsAndKeepsItsTopLeftPart();
    void controls_data();
    void controls();
    void checkBoxes_data();
    void checkBoxes();
    void stacking();
    void framesShowTheirExactBackColour_data();
    void framesShowTheirExactBackColour();
    void frameCaptionsSitOnTheBorderLine_data();
    void frameCaptionsSitOnTheBorderLine();
    void focusOrder();
    void noDefaultOrCancelButton();
    void nothingMovesAtAnySize();

    void startAfterMovesAndTicks();
    void startAgainGivesTheSameBoard();
    void pictureReplacedBetweenStartsShowsAnew();
    void aReplacedLanePictureIsReadOncePerLayOut();
    void frameStartWhileOpenDoesNotLayOutAgain();
    void missingPieceAtLoad();
    void missingPieceAtLoadLeavesTicks();
    void missingPieceAtStart();
    void exitAndStartGiveAFreshBoard();
    void directionsMenu();
};

void tst_BoardLayout::initTestCase() {
    // Done once, before any test opens a board, so every lay-out runs with the same substitutes in
    // place.
    WindowStyle::installFontSubstitutes();
}

void tst_BoardLayout::opensMaximisedWithItsMenu() {
    // After opening, no message has been shown and the board is the frame's active, maximised
    // child with a white window colour. Its two actions are the frame's whole menu bar, as plain
    // commands with no submenu or shortcut, and focus starts on Square 0.
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    QVERIFY(fake.messages.texts.isEmpty());
    QCOMPARE(board->windowTitle(), QStringLiteral("Playing Board"));
    QVERIFY(board->isVisible());
    FrameWindow* frame = Forms::frame();
    QCOMPARE(frame->activeChild(), board);
    auto* subWindow = qobject_cast<QMdiSubWindow*>(board->parentWidget());
    QVERIFY(subWindow);
    QVERIFY(subWindow->isMaximized());
    QCOMPARE(board->palette().color(QPalette::Window), bgr(0x00FFFFFF));
    QCOMPARE(captions(frame->menuBarActions()),
             (QStringList{QStringLiteral("Directions"), QStringLiteral("Exit")}));
    QCOMPARE(frame->menuBarActions(), (QList<QAction*>{board->mnuDir, board->mnuExit}));
    QVERIFY(board->mnuDir->menu() == nullptr);
    QVERIFY(board->mnuDir->shortcut().isEmpty());
    QVERIFY(board->mnuExit->shortcut().isEmpty());
    QCOMPARE(board->focusWidget(), board->Picture1[0]);
}

// The square column is the control index, which differs from the ring position where the ring is
// out of order. Position 8 holds square 9, position 15 holds square 8, and positions 25 and 26
// hold squares 26 and 25.
void tst_BoardLayout::squaresAndTheirCells_data() {
    QTest::addColumn<int>("square");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QList<int>>("cells"); // red, green, blue, yellow

    // One row per ring position, counterclockwise from the Start square.
    QTest::newRow("ring 0, Start")
        << 0 << QPoint(3840, 8760) << "Start" << QList<int>{1, 31, 61, 91};
    QTest::newRow("ring 1, Pears")
        << 1 << QPoint(5040, 8760) << "Pears" << QList<int>{2, 32, 62, 94};
    QTest::newRow("ring 2, Apples")
        << 2 << QPoint(6240, 8760) << "Apples" << QList<int>{3, 33, 63, 95};
    QTest::newRow("ring 3, Lemons")
        << 3 << QPoint(7440, 8760) << "Lemons" << QList<int>{4, 0, 64, 96};
    QTest::newRow("ring 4, Peaches")
        << 4 << QPoint(8640, 8760) << "Peaches" << QList<int>{5, 34, 65, 97};
    QTest::newRow("ring 5, Grapes")
        << 5 << QPoint(9840, 8760) << "Grapes" << QList<int>{6, 35, 66, 92};
    QTest::newRow("ring 6, Limes")
        << 6 << QPoint(11040, 8760) << "Limes" << QList<int>{7, 36, 67, 93};
    QTest::newRow("ring 7, Oranges")
        << 7 << QPoint(12240, 8760) << "Oranges" << QList<int>{8, 37, 68, 98};
    QTest::newRow("ring 8, Pears")
        << 9 << QPoint(13440, 8760) << "Pears" << QList<int>{10, 39, 70, 100};
    QTest::newRow("ring 9, Apples")
        << 10 << QPoint(13440, 7560) << "Apples" << QList<int>{11, 40, 86, 101};
    QTest::newRow("ring 10, Lemons")
        << 11 << QPoint(13440, 6360) << "Lemons" << QList<int>{12, 41, 90, 102};
    QTest::newRow("ring 11, Peaches")
        << 12 << QPoint(13440, 5160) << "Peaches" << QList<int>{13, 42, 87, 103};
    QTest::newRow("ring 12, Grapes")
        << 13 << QPoint(13440, 3960) << "Grapes" << QList<int>{14, 43, 88, 104};
    QTest::newRow("ring 13, Limes")
        << 14 << QPoint(13440, 2760) << "Limes" << QList<int>{15, 44, 89, 105};
    QTest::newRow("ring 14, Oranges")
        << 15 << QPoint(13440, 1560) << "Oranges" << QList<int>{16, 45, 71, 106};
    QTest::newRow("ring 15, Rest")
        << 8 << QPoint(13440, 360) << "Rest" << QList<int>{9, 38, 69, 99};
    QTest::newRow("ring 16, Pears")
        << 16 << QPoint(12240, 360) << "Pears" << QList<int>{17, 46, 72, 120};
    QTest::newRow("ring 17, Apples")
        << 17 << QPoint(11040, 360) << "Apples" << QList<int>{18, 47, 73, 107};
    QTest::newRow("ring 18, Lemons")
        << 18 << QPoint(9840, 360) << "Lemons" << QList<int>{19, 48, 74, 108};
    QTest::newRow("ring 19, Peaches")
        << 19 << QPoint(8640, 360) << "Peaches" << QList<int>{20, 49, 75, 109};
    QTest::newRow("ring 20, Grapes")
        << 20 << QPoint(7440, 360) << "Grapes" << QList<int>{30, 50, 76, 118};
    QTest::newRow("ring 21, Limes")
        << 21 << QPoint(6240, 360) << "Limes" << QList<int>{21, 51, 77, 110};
    QTest::newRow("ring 22, Oranges")
        << 22 << QPoint(5040, 360) << "Oranges" << QList<int>{22, 52, 78, 111};
    QTest::newRow("ring 23, Pears")
        << 23 << QPoint(3840, 360) << "Pears" << QList<int>{23, 53, 79, 112};
    QTest::newRow("ring 24, Apples")
        << 24 << QPoint(3840, 1560) << "Apples" << QList<int>{24, 54, 80, 113};
    QTest::newRow("ring 25, Lemons")
        << 26 << QPoint(3840, 2760) << "Lemons" << QList<int>{25, 55, 81, 114};
    QTest::newRow("ring 26, Peaches")
        << 25 << QPoint(3840, 3960) << "Peaches" << QList<int>{26, 56, 82, 119};
    QTest::newRow("ring 27, Grapes")
        << 27 << QPoint(3840, 5160) << "Grapes" << QList<int>{27, 57, 83, 115};
    QTest::newRow("ring 28, Limes")
        << 28 << QPoint(3840, 6360) << "Limes" << QList<int>{28, 58, 84, 116};
    QTest::newRow("ring 29, Oranges")
        << 29 << QPoint(3840, 7560) << "Oranges" << QList<int>{29, 59, 85, 117};
}

void tst_BoardLayout::squaresAndTheirCells() {
    QFETCH(int, square);
    QFETCH(QPoint, place);
    QFETCH(QString, picture);
    QFETCH(QList<int>, cells);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);

    PictureBox* box = board->Picture1[static_cast<std::size_t>(square)];
    // A Square is 1200 twips each way; Twips::rect turns the expected twips place into the pixel
    // geometry the box must have.
    QCOMPARE(box->geometry(), Twips::rect(place.x(), place.y(), 1200, 1200));
    const QImage expected(QStringLiteral(":/pictures/squares/%1.bmp").arg(picture.toLower()));
    QVERIFY(!expected.isNull());
    // The box keeps the part of its picture that shows inside its border.
    QCOMPARE(box->picture(), expected.copy(QRect(QPoint(0, 0), box->contentsRect().size())));
    // Once laid out, every Square's border reads as flat both by its property and by its painted
    // pixels.
    QVERIFY(box->isFlat());
    QCOMPARE(paintedBorder(box), QStringLiteral("flat"));
    verifySquareShows(box, picture);
    // verifySquareShows reports with QVERIFY2, which returns only from that helper, so the test
    // must stop here itself when it failed.
    if (QTest::currentTestFailed())
        return;

    // Red bottom-left, green bottom-right, blue top-right, yellow top-left; the blue cell of
    // ring position 18 stands 120 twips further left.
    const QList<QPoint> offsets{{0, 840}, {840, 840}, {840, 0}, {0, 0}};
    // The offsets follow the cells column order. A cell is 350 twips and sits 840 twips in from
    // its Square's left or top where it lies on the far side; for example, red cell 1 of ring 0 is
    // at (3840, 8760 + 840).
    for (qsizetype i = 0; i < cells.size(); ++i) {
        LaneCell* cell = board->Picture2[static_cast<std::size_t>(cells.at(i))];
        const QPoint corner = place + offsets.at(i) - QPoint(cells.at(i) == 74 ? 120 : 0, 0);
        QCOMPARE(cell->geometry(), Twips::rect(corner.x(), corner.y(), 350, 350));
        QVERIFY(box->geometry().contains(cell->geometry()));
        QVERIFY(cell->isVisible());
        QCOMPARE(paintedBorder(cell), QStringLiteral("flat"));
        // The cell must be the last-stacked child at its centre, above the Square it lies in.
        QCOMPARE(topmostAt(board, cell->geometry().center()), cell);
    }
}

void tst_BoardLayout::cell74StandsFurtherLeft() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    // Blue cell 74 sits 720 twips from its Square's left instead of 840. The next lines compare it
    // in pixels with blue cell 73 of ring 17, and it must not overlap yellow cell 108 of the same
    // Square.
    QCOMPARE(board->Picture2[74]->geometry(), Twips::rect(9840 + 720, 360, 350, 350));
    QCOMPARE(board->Picture2[74]->x() - board->Picture1[18]->x(), Twips::toPixels(720));
    QCOMPARE(board->Picture2[73]->x() - board->Picture1[17]->x(), Twips::toPixels(840));
    QVERIFY(!board->Picture2[74]->geometry().intersects(board->Picture2[108]->geometry()));
    QVERIFY(board->Picture2[74]->isVisible());
}

void tst_BoardLayout::hiddenCells() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    // The six hidden cells keep their twips places, all left of the ring.
    const QList<QPair<int, QPoint>> hidden{
        {60, {1080, 6960}}, {121, {2040, 8280}}, {122, {1080, 7440}},
        {123, {720, 7440}}, {124, {1080, 7800}}, {125, {720, 7800}},
    };
    for (const auto& [index, place] : hidden) {
        LaneCell* cell = board->Picture2[static_cast<std::size_t>(index)];
        QVERIFY2(!cell->isVisible(), qPrintable(QString::number(index)));
        QCOMPARE(cell->geometry(), Twips::rect(place.x(), place.y(), 350, 350));
    }
    // Cell 60 carries green's empty picture and tag and a flat border. Cells 121 to 125 have no
    // picture or tag and keep the three-dimensional border.
    QCOMPARE(board->Picture2[60]->tag(), QStringLiteral("gw.bmp"));
    QCOMPARE(board->Picture2[60]->picture(), shippedPicture(QStringLiteral("gw.bmp")));
    QVERIFY(board->Picture2[60]->isFlat());
    QCOMPARE(paintedBorder(board->Picture2[60]), QStringLiteral("flat"));
    for (int index = 121; index <= 125; ++index) {
        LaneCell* cell = board->Picture2[static_cast<std::size_t>(index)];
        QVERIFY(cell->picture().isNull());
        QVERIFY(cell->tag().isEmpty());
        QVERIFY(!cell->isFlat());
        QCOMPARE(paintedBorder(cell), QStringLiteral("three-dimensional"));
    }
    int visible = 0;
    for (const LaneCell* cell : board->Picture2)
        visible += cell->isVisible() ? 1 : 0;
    // The count is 120 when cells 0 to 120 other than 60 are shown and no others.
    QCOMPARE(visible, 120);
}

void tst_BoardLayout::creationValues() {
    // Constructs a Form1 directly without loading it, to see its values before any lay-out.
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    Form1 board;

    // A plain yellow picture of 25 x 25 pixels, of which the cell keeps what shows inside it.
    QCOMPARE(QImage(QString::fromLatin1(kCell0CreationPicture)).size(), QSize(25, 25));
    const QImage cell0 = board.Picture2[0]->picture();
    // Cell 0 keeps only the part of its 25 × 25 creation picture that fits inside it, and every
    // kept pixel is yellow.
    QCOMPARE(cell0.size(), board.Picture2[0]->contentsRect().size());
    for (int y = 0; y < cell0.height(); ++y) {
        for (int x = 0; x < cell0.width(); ++x)
            QCOMPARE(cell0.pixel(x, y), qRgb(255, 255, 0));
    }
    QCOMPARE(board.Picture2[0]->tag(), QStringLiteral("yw.bmp"));

    const QList<int> startCells{1, 31, 61, 91};
    for (int i = 0; i < kLaneCellCount; ++i) {
        const LaneCell* cell = board.Picture2[static_cast<std::size_t>(i)];
        // Before lay-out only the four start cells and Square 0 are flat; every other cell and
        // Square paints the sunken border.
        QCOMPARE(cell->isFlat(), startCells.contains(i));
        QCOMPARE(paintedBorder(board.Picture2[static_cast<std::size_t>(i)]),
                 startCells.contains(i) ? QStringLiteral("flat")
                                        : QStringLiteral("three-dimensional"));
        // Cell 0 is skipped because it alone carries a creation picture and tag.
        if (i != 0) {
            QVERIFY(cell->picture().isNull());
            QVERIFY(cell->tag().isEmpty());
        }
    }
    for (int i = 0; i < kSquareCount; ++i) {
        QCOMPARE(board.Picture1[static_cast<std::size_t>(i)]->isFlat(), i == 0);
        QCOMPARE(paintedBorder(board.Picture1[static_cast<std::size_t>(i)]),
                 i == 0 ? QStringLiteral("flat") : QStringLiteral("three-dimensional"));
    }
    // The creation colours are the standard window background and text.
    QCOMPARE(board.Picture1[0]->palette().color(QPalette::Window), kStandardWindowBackground);
    QCOMPARE(board.Picture1[0]->palette().color(QPalette::WindowText), kStandardWindowText);
    QCOMPARE(board.Picture2[31]->palette().color(QPalette::Window), kStandardWindowBackground);
    for (const QCheckBox* box : board.Check1)
        QVERIFY(!box->isChecked());
    // Construction alone reads no picture through the fake platform.
    QVERIFY(fake.pictures.loaded.isEmpty());
}

void tst_BoardLayout::lanesAfterSetUp_data() {
    QTest::addColumn<QList<int>>("cells");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("startCell");
    QTest::addColumn<QString>("piece");

    QList<int> red, green, blue, yellow;
    // Green's lane also holds cell 0, its extra cell from the lane table, so green has 31 cells
    // and the others 30 each.
    for (int i = 1; i <= 30; ++i)
        red << i;
    green << 0;
    for (int i = 31; i <= 60; ++i)
        green << i;
    for (int i = 61; i <= 90; ++i)
        blue << i;
    for (int i = 91; i <= 120; ++i)
        yellow << i;
    QTest::newRow("red") << red << "rw.bmp" << 1 << "vred.bmp";
    QTest::newRow("green with cell 0") << green << "gw.bmp" << 31 << "vgreen.bmp";
    QTest::newRow("blue") << blue << "bw.bmp" << 61 << "vblue.bmp";
    QTest::newRow("yellow") << yellow << "yw.bmp" << 91 << "vyellow.bmp";
}

void tst_BoardLayout::lanesAfterSetUp() {
    QFETCH(QList<int>, cells);
    QFETCH(QString, tag);
    QFETCH(int, startCell);
    QFETCH(QString, piece);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    // Both pictures are read apart from the program and must differ, or the per-cell comparison
    // could not tell piece from empty.
    const QImage empty = shippedPicture(tag);
    const QImage withPiece = shippedPicture(piece);
    QVERIFY(!empty.isNull() && !withPiece.isNull() && empty != withPiece);
    // After the lay-out every cell of the lane carries the lane's tag and a flat border. The start
    // cell shows the piece picture and the rest the empty one.
    for (const int index : cells) {
        const LaneCell* cell = board->Picture2[static_cast<std::size_t>(index)];
        QCOMPARE(cell->tag(), tag);
        QVERIFY(cell->isFlat());
        QCOMPARE(paintedBorder(board->Picture2[static_cast<std::size_t>(index)]),
                 QStringLiteral("flat"));
        QCOMPARE(cell->picture(), index == startCell ? withPiece : empty);
    }
}

void tst_BoardLayout::layOutReadsEveryPictureInOrder() {
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    QVERIFY(openBoard());
    // Opening reads exactly the layOutReads list, each file once and in that order, which is eight
    // reads.
    QCOMPARE(fake.pictures.loaded, layOutReads());
    QCOMPARE(fake.pictures.loaded.size(), 8);
}

void tst_BoardLayout::cellsShowTheirPictureFromTheInnerCorner() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);

    // A piece cell: the picture fills the cell inside its one-pixel border.
    const QImage piece = shippedPicture(QStringLiteral("vred.bmp"));
    // A lane cell grabs as 23 pixels with a one-pixel border, so the picture's (0, 0) shows at (1,
    // 1); samples across the cell would catch any offset or scaling.
    const QImage cell = board->Picture2[1]->grab().toImage();
    QCOMPARE(cell.size(), QSize(23, 23));
    for (const QPoint& at : {QPoint(0, 0), QPoint(10, 10), QPoint(20, 20), QPoint(20, 0)})
        QCOMPARE(cell.pixel(at + QPoint(1, 1)), piece.pixel(at));

    // A Square cuts its picture off at the right and bottom, inside the border.
    const QImage pears(QStringLiteral(":/pictures/squares/pears.bmp"));
    // A Square grabs as 80 pixels. The picture's columns and rows 0 to 77 show at 1 to 78, and
    // column 79 is the border, drawn in the box's WindowText colour.
    const QImage square = board->Picture1[1]->grab().toImage();
    QCOMPARE(square.size(), QSize(80, 80));
    for (const QPoint& at : {QPoint(0, 0), QPoint(30, 40), QPoint(77, 77), QPoint(77, 30)})
        QCOMPARE(square.pixel(at + QPoint(1, 1)), pears.pixel(at));
    QCOMPARE(QColor(square.pixel(79, 40)),
             board->Picture1[1]->palette().color(QPalette::WindowText));
}

void tst_BoardLayout::aLargeLanePictureShowsAndKeepsItsTopLeftPart() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    // A 300 × 200 gradient whose sampled pixels differ, so a shifted or scaled copy would not
    // match.
    QImage large(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, qRgb(x * 10 % 256, y * 10 % 256, (x + y) % 256));
    }
    // Replaces red's empty picture on disk, then presses Start so the lay-out reads the new file.
    QVERIFY(large.save(folder.filePath(QStringLiteral("rw.bmp")), "BMP"));
    board->Command3->click();

    // Cell 2 is used because cell 1, red's start cell, shows the piece picture instead.
    LaneCell* cell = board->Picture2[2];
    const QRect inside = cell->contentsRect();
    QCOMPARE(inside.size(), QSize(21, 21));
    // The cell keeps only the 21 × 21 top-left part inside its border, and shows it pixel for
    // pixel.
    QCOMPARE(cell->picture(), large.copy(QRect(QPoint(0, 0), inside.size())));
    const QImage shown = cell->grab().toImage();
    for (int y = 0; y < inside.height(); ++y) {
        for (int x = 0; x < inside.width(); ++x)
            QCOMPARE(shown.pixel(inside.topLeft() + QPoint(x, y)), large.pixel(x, y));
    }
}

void tst_BoardLayout::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("fore");
    QTest::addColumn<bool>("centred");

    // Places are in twips relative to the parent. A null QColor skips that colour check and 0
    // points skips the font check. Captions keep their spaces, as in "     Red  ".
    const QColor none;
    const QColor white = bgr(0x00FFFFFF);
    const QColor black = bgr(0x00000000);
    const QColor lightYellow = bgr(0x00C0FFFF);
    const QColor lightCyan = bgr(0x00FFFFC0);
    // Adds one data row named after the control, in the column order declared above.
    auto row = [](const char* name, const char* parent, QRect place, const char* caption,
                  qreal points, QColor back, QColor fore, bool centred) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << place
                            << QString::fromLatin1(caption) << points << back << fore << centred;
    };
    row("Frame1", "window", {6720, 3120, 5535, 3375}, "Gleanery List", 9.75, lightYellow, none,
        false);
    row("Label8", "Frame1", {360, 240, 735, 255}, "Blue", 8.25, bgr(0x00FF0000), white, true);
    row("Label2", "Frame1", {1680, 240, 855, 255}, "     Red  ", 8.25, bgr(0x000000FF), white,
        true);
    row("Label9", "Frame1", {3120, 240, 735, 255}, "Green", 8.25, bgr(0x0000FF00), black, true);
    row("Label10", "Frame1", {4440, 240, 615, 255}, "Yellow", 8.25, bgr(0x0000FFFF), black, true);
    row("Frame2", "window", {0, 3000, 3615, 2535}, "Score Board", 9.75, lightCyan, none, false);
    // System colour 14, the highlighted text, is white in the standard scheme.
    row("Label3", "Frame2", {240, 480, 735, 255}, "Blue  ", 8.25, bgr(0x00FF0000), white, true);
    row("Label13", "Frame2", {1080, 480, 615, 255}, "Red", 8.25, bgr(0x000000FF), white, true);
    row("Label14", "Frame2", {1800, 480, 615, 255}, "Green", 8.25, bgr(0x0000FF00), none, true);
    row("Label15", "Frame2", {2520, 480, 735, 255}, "Yellow", 8.25, bgr(0x0000FFFF), none, true);
    row("Label4", "Frame2", {360, 960, 495, 375}, "0", 8.25, lightCyan, black, true);
    row("Label5", "Frame2", {1080, 960, 495, 375}, "0", 8.25, lightCyan, black, true);
    row("Label6", "Frame2", {1920, 960, 375, 255}, "0", 8.25, lightCyan, black, true);
    row("Label7", "Frame2", {2640, 960, 615, 375}, "0", 8.25, lightCyan, none, true);
    row("Command2", "Frame2", {120, 1560, 735, 375}, "Win", 8.25, none, none, false);
    row("Command4", "Frame2", {960, 1560, 735, 375}, "Win", 8.25, none, none, false);
    row("Command5", "Frame2", {1800, 1560, 735, 375}, "Win", 8.25, none, none, false);
    row("Command6", "Frame2", {2640, 1560, 735, 375}, "Win", 8.25, none, none, false);
    row("Command7", "window", {720, 6120, 1935, 615}, "Reset Scores", 9.75, none, none, false);
    row("Command3", "window", {8520, 2040, 1695, 615}, "Start", 12, none, none, false);
    row("Command1", "window", {8760, 7680, 1455, 495}, "Spin", 12, none, none, false);
    row("Label1", "window", {9240, 7080, 495, 615}, "0", 24, lightYellow, none, false);
    row("Label11", "window", {8040, 6960, 2895, 1335}, "", 0, lightYellow, none, false);
    row("Label12", "window", {7920, 6840, 3135, 1575}, "", 0, bgr(0x00FFFF80), none, false);
}

void tst_BoardLayout::controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(qreal, points);
    QFETCH(QColor, back);
    QFETCH(QColor, fore);
    QFETCH(bool, centred);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);

    QWidget* widget = control(board, name);
    QVERIFY(widget);
    // The parent column calls the board "window"; any value other than Frame1 or Frame2 expects
    // the board itself.
    QWidget* expectedParent = board;
    if (parent == QLatin1String("Frame1"))
        expectedParent = board->Frame1;
    else if (parent == QLatin1String("Frame2"))
        expectedParent = board->Frame2;
    QCOMPARE(widget->parentWidget(), expectedParent);
    QCOMPARE(widget->geometry(), Twips::rect(place.x(), place.y(), place.width(), place.height()));
    QCOMPARE(captionOf(widget), caption);
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    QVERIFY(widget->toolTip().isEmpty());
    // Fonts are checked by family, size, bold weight and the absence of italic and underline.
    if (points > 0) {
        QCOMPARE(widget->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(widget->font().pointSizeF(), points);
        QVERIFY(widget->font().bold());
        QVERIFY(!widget->font().italic());
        QVERIFY(!widget->font().underline());
    }
    // autoFillBackground is required for the palette's Window colour to be painted at all, so both
    // are checked.
    if (back.isValid()) {
        QVERIFY(widget->autoFillBackground());
        QCOMPARE(widget->palette().color(QPalette::Window), back);
    }
    if (fore.isValid())
        QCOMPARE(widget->palette().color(QPalette::WindowText), fore);
    // Only labels have their alignment and plain text format checked; the centred column is
    // ignored for buttons and frames.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask,
                 centred ? Qt::AlignHCenter : Qt::AlignLeft);
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
}

void tst_BoardLayout::checkBoxes_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    // Every box of the check-lists, by its index.
    QTest::newRow("0, blue, Peaches") << 0 << "blue" << QRect(240, 2400, 1095, 255) << "Peaches";
    QTest::newRow("1, blue, Apples") << 1 << "blue" << QRect(240, 600, 1215, 255) << "Apples";
    QTest::newRow("2, blue, Grapes") << 2 << "blue" << QRect(240, 960, 1095, 255) << "Grapes";
    QTest::newRow("3, blue, Lemons") << 3 << "blue" << QRect(240, 1320, 1095, 255) << "Lemons";
    QTest::newRow("4, blue, Limes") << 4 << "blue" << QRect(240, 1680, 1095, 255) << "Limes";
    QTest::newRow("5, blue, Oranges") << 5 << "blue" << QRect(240, 2040, 1095, 255) << "Oranges";
    QTest::newRow("6, red, Oranges") << 6 << "red" << QRect(1800, 2040, 1095, 255) << "Oranges";
    QTest::newRow("7, red, Limes") << 7 << "red" << QRect(1800, 1680, 1095, 255) << "Limes";
    QTest::newRow("8, red, Lemons") << 8 << "red" << QRect(1800, 1320, 1095, 255) << "Lemons";
    QTest::newRow("9, red, Grapes") << 9 << "red" << QRect(1800, 960, 1095, 255) << "Grapes";
    QTest::newRow("10, red, Apples") << 10 << "red" << QRect(1800, 600, 975, 255) << "Apples";
    QTest::newRow("11, red, Peaches") << 11 << "red" << QRect(1800, 2400, 1095, 255) << "Peaches";
    QTest::newRow("12, green, Oranges")
        << 12 << "green" << QRect(3000, 2040, 1095, 255) << "Oranges";
    QTest::newRow("13, green, Limes") << 13 << "green" << QRect(3000, 1680, 1095, 255) << "Limes";
    QTest::newRow("14, green, Lemons") << 14 << "green" << QRect(3000, 1320, 1095, 255) << "Lemons";
    QTest::newRow("15, green, Grapes") << 15 << "green" << QRect(3000, 960, 975, 255) << "Grapes";
    QTest::newRow("16, green, Apples") << 16 << "green" << QRect(3000, 600, 1095, 255) << "Apples";
    QTest::newRow("17, green, Peaches")
        << 17 << "green" << QRect(3000, 2400, 1095, 255) << "Peaches";
    QTest::newRow("18, yellow, Oranges")
        << 18 << "yellow" << QRect(4200, 2040, 1095, 255) << "Oranges";
    QTest::newRow("19, yellow, Limes") << 19 << "yellow" << QRect(4200, 1680, 1095, 255) << "Limes";
    QTest::newRow("20, yellow, Lemons")
        << 20 << "yellow" << QRect(4200, 1320, 1095, 255) << "Lemons";
    QTest::newRow("21, yellow, Grapes") << 21 << "yellow" << QRect(4200, 960, 975, 255) << "Grapes";
    QTest::newRow("22, yellow, Apples")
        << 22 << "yellow" << QRect(4200, 600, 1215, 255) << "Apples";
    QTest::newRow("23, yellow, Peaches")
        << 23 << "yellow" << QRect(4200, 2400, 1095, 255) << "Peaches";
    QTest::newRow("24, blue, Pears") << 24 << "blue" << QRect(240, 2760, 1095, 255) << "Pears";
    QTest::newRow("25, red, Pears") << 25 << "red" << QRect(1800, 2760, 1095, 255) << "Pears";
    QTest::newRow("26, green, Pears") << 26 << "green" << QRect(3000, 2760, 1935, 255) << "Pears";
    QTest::newRow("27, yellow, Pears") << 27 << "yellow" << QRect(4200, 2760, 1095, 255) << "Pears";
}

void tst_BoardLayout::checkBoxes() {
    QFETCH(int, box);
    QFETCH(QString, column);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    QCheckBox* check = board->Check1[static_cast<std::size_t>(box)];
    QCOMPARE(check->parentWidget(), board->Frame1);
    QCOMPARE(check->geometry(), Twips::rect(place.x(), place.y(), place.width(), place.height()));
    QCOMPARE(check->text(), caption);
    // The box stands under its column's coloured header, the header whose left is nearest.
    const QMap<QString, Label*> headers{{"blue", board->Label8},
                                        {"red", board->Label2},
                                        {"green", board->Label9},
                                        {"yellow", board->Label10}};
    // The column is judged by where the box stands, not by its index: the header whose left is
    // nearest names it, and that header must end above the box.
    const Label* nearest = nullptr;
    for (const Label* header : headers) {
        if (!nearest || std::abs(header->x() - check->x()) < std::abs(nearest->x() - check->x()))
            nearest = header;
    }
    QCOMPARE(nearest, headers.value(column));
    QVERIFY(nearest->geometry().bottom() < check->y());
    QVERIFY(!check->isChecked());
    QCOMPARE(check->palette().color(QPalette::Window), bgr(0x00C0FFFF));
    const QImage shown = check->grab().toImage();
    // The grabbed box's top-right pixel shows the same light yellow as its palette.
    QCOMPARE(QColor(shown.pixel(shown.width() - 1, 0)), bgr(0x00C0FFFF));
    QCOMPARE(check->font().pointSizeF(), 8.25);
    QVERIFY(check->font().bold());
    QVERIFY(check->isVisible());
}

void tst_BoardLayout::framesShowTheirExactBackColour_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QList<QPoint>>("inside"); // twips from the frame's top-left, off its children

    // 0x00C0FFFF and 0x00FFFFC0 as red, green and blue.
    QTest::newRow("Frame1, light yellow")
        << "Frame1" << QColor(255, 255, 192)
        << QList<QPoint>{{150, 1000}, {1500, 700}, {2950, 1800}, {2800, 3200}, {5300, 3200}};
    QTest::newRow("Frame2, light cyan")
        << "Frame2" << QColor(192, 255, 255)
        << QList<QPoint>{{150, 1000}, {1000, 1400}, {1800, 2200}, {3400, 2300}, {3000, 800}};
}

// Each sample point must lie on no child of the frame; only then is its painted pixel compared,
// exactly, with the back colour.
void tst_BoardLayout::framesShowTheirExactBackColour() {
    QFETCH(QString, frame);
    QFETCH(QColor, back);
    QFETCH(QList<QPoint>, inside);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    QWidget* box = control(board, frame);
    const QImage shown = box->grab().toImage();
    for (const QPoint& at : inside) {
        const QPoint pixel = Twips::point(at.x(), at.y());
        QVERIFY2(topmostAt(box, Twips::point(at.x(), at.y())) == nullptr,
                 qPrintable(QStringLiteral("(%1, %2) is on a child").arg(at.x()).arg(at.y())));
        QCOMPARE(QColor(shown.pixel(pixel)), back);
    }
}

void tst_BoardLayout::frameCaptionsSitOnTheBorderLine_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QColor>("back");
    QTest::newRow("Frame1") << "Frame1" << QColor(255, 255, 192);
    QTest::newRow("Frame2") << "Frame2" << QColor(192, 255, 255);
}

void tst_BoardLayout::frameCaptionsSitOnTheBorderLine() {
    QFETCH(QString, frame);
    QFETCH(QColor, back);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    QWidget* box = control(board, frame);
    const QImage shown = box->grab().toImage();
    auto isBack = [&](int x, int y) { return QColor(shown.pixel(x, y)) == back; };

    // The border's top line, read at the right, clear of the caption; above it, the frame's
    // own back colour.
    const int lineColumn = shown.width() - 10;
    // Walks down from the top until the back colour ends. Zero would mean no back colour above the
    // line, and the full height would mean no line was found.
    int lineRow = 0;
    while (lineRow < shown.height() && isBack(lineColumn, lineRow))
        ++lineRow;
    QVERIFY(lineRow > 0 && lineRow < shown.height());

    // The caption's dark text, in the band above the frame's first child.
    int firstChildTop = shown.height();
    // findChildren searches recursively, so the topmost child at any depth bounds the band
    // searched for the caption.
    for (const QWidget* child : box->findChildren<QWidget*>())
        firstChildTop = std::min(firstChildTop, child->y());
    QRect text;
    for (int y = 0; y < firstChildTop; ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // The caption is taken as the bounding box of dark pixels, grey below 100, in that
            // band.
            if (qGray(shown.pixel(x, y)) < 100)
                text |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!text.isEmpty());
    QVERIFY2(text.top() < lineRow && text.bottom() > lineRow,
             qPrintable(QStringLiteral("caption rows %1 to %2, border line at row %3")
                            .arg(text.top())
                            .arg(text.bottom())
                            .arg(lineRow)));
    // The line stops short of the caption: between its letters the back colour shows.
    bool gapOnTheLine = false;
    for (int x = text.left(); x <= text.right(); ++x)
        gapOnTheLine = gapOnTheLine || isBack(x, lineRow);
    QVERIFY(gapOnTheLine);
    // Six pixels past the caption's ends the line is drawn again, so the gap lies only around the
    // caption.
    QVERIFY(!isBack(text.left() - 6, lineRow));
    QVERIFY(!isBack(text.right() + 6, lineRow));
}

void tst_BoardLayout::stacking() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    // The start cells, cell 74 and cell 0 must each be topmost at their centres.
    for (const int cell : {1, 31, 61, 91, 74, 0})
        QCOMPARE(
            topmostAt(board, board->Picture2[static_cast<std::size_t>(cell)]->geometry().center()),
            board->Picture2[static_cast<std::size_t>(cell)]);
    // Label1 and Command1 lie inside Label11 and must stack above it. At (8100, 7000) Label11
    // covers Label12, while (7950, 6870) lies outside Label11, so only Label12 shows there.
    QCOMPARE(topmostAt(board, board->Label1->geometry().center()), board->Label1);
    QCOMPARE(topmostAt(board, Twips::point(8100, 7000)), board->Label11);
    QCOMPARE(topmostAt(board, Twips::point(7950, 6870)), board->Label12);
    QCOMPARE(topmostAt(board, board->Command1->geometry().center()), board->Command1);
    // Box 27 lies over the right part of box 26.
    QCOMPARE(topmostAt(board->Frame1, Twips::point(4400, 2880)), board->Check1[27]);
    QCOMPARE(topmostAt(board->Frame1, Twips::point(3600, 2880)), board->Check1[26]);
}

void tst_BoardLayout::focusOrder() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);

    QList<QWidget*> expected;
    // The expected Tab order is built piecewise; Squares 28 and 29 fall outside the run of 1 to
    // 27, and hidden cell 60 is left out.
    expected << board->Picture1[0];
    for (int i = 0; i <= 4; ++i)
        expected << board->Check1[static_cast<std::size_t>(i)];
    expected << board->Command1;
    for (int i = 5; i <= 23; ++i)
        expected << board->Check1[static_cast<std::size_t>(i)];
    for (int i = 1; i <= 27; ++i)
        expected << board->Picture1[static_cast<std::size_t>(i)];
    expected << board->Picture1[29] << board->Command3;
    for (int i = 24; i <= 27; ++i)
        expected << board->Check1[static_cast<std::size_t>(i)];
    expected << board->Command2 << board->Command4 << board->Command5 << board->Command6
             << board->Command7 << board->Picture1[28];
    for (int i = 0; i <= 120; ++i) {
        if (i != 60)
            expected << board->Picture2[static_cast<std::size_t>(i)];
    }

    QList<QWidget*> actual;
    QWidget* widget = board->Picture1[0];
    // Walks the focus chain once round from Square 0, keeping board widgets that take Tab focus
    // and are shown and enabled. Hidden cells drop out through isVisibleTo, and the size guard
    // stops the loop if the chain never returns to Square 0.
    do {
        if (board->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isVisibleTo(board) && widget->isEnabled())
            actual << widget;
        widget = widget->nextInFocusChain();
    } while (widget != board->Picture1[0] && actual.size() <= expected.size());
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(actual, expected);
    QCOMPARE(board->focusWidget(), board->Picture1[0]);
}

void tst_BoardLayout::noDefaultOrCancelButton() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    // The seven push buttons are none of them default or auto-default and none carries a mnemonic.
    const QList<QPushButton*> buttons = board->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 7);
    for (const QPushButton* button : buttons) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->text().contains(QLatin1Char('&')));
    }
    const QString before = board->Label1->text();
    // Return and Escape on Square 0 must change no caption, beep nothing and read no picture
    // beyond the eight of the lay-out.
    QTest::keyClick(board->Picture1[0], Qt::Key_Return);
    QTest::keyClick(board->Picture1[0], Qt::Key_Escape);
    QCOMPARE(board->Label1->text(), before);
    QCOMPARE(fake.sound.beeps, 0);
    QCOMPARE(fake.pictures.loaded.size(), 8);
}

void tst_BoardLayout::nothingMovesAtAnySize() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    QList<QRect> before;
    const QList<QWidget*> children = board->findChildren<QWidget*>();
    for (const QWidget* child : children)
        before << child->geometry();
    // Resizing the frame small and then large must leave every child of the board where it was.
    // processEvents lets the resize go through before the comparison.
    for (const QSize& size : {QSize(300, 200), QSize(2000, 1400)}) {
        Forms::frame()->resize(size);
        QCoreApplication::processEvents();
        for (qsizetype i = 0; i < children.size(); ++i)
            QCOMPARE(children.at(i)->geometry(), before.at(i));
    }
}

void tst_BoardLayout::startAfterMovesAndTicks() {
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    // Seconds 00 give a draw count of 1, and the one fake draw 0.5 gives SpinValue 6, which Label1
    // must show after Spin.
    fake.clock.time = QStringLiteral("10:20:00");
    fake.random.values = {0.5f};
    Form1* board = openBoard();
    QVERIFY(board);

    board->Picture2_DragDrop(1, 20);  // red piece moved
    board->Picture2_DragDrop(40, 45); // green piece added
    board->Picture2_DragDrop(61, 61); // blue on itself
    // Red's piece has left cell 1, green's added piece sits beside its start piece on 31, and blue
    // dropped on itself stays at 61.
    QCOMPARE(cellsShowingPieces(board), (QList<int>{20, 31, 45, 61, 91}));
    for (const int box : {0, 5, 13, 26, 27})
        board->Check1[static_cast<std::size_t>(box)]->setChecked(true);
    QTest::mouseClick(board->Command1, Qt::LeftButton);
    // Command4 and Command6 are the Win buttons under Label5 and Label7, the counters that go from
    // 0 to 1.
    QTest::mouseClick(board->Command4, Qt::LeftButton);
    QTest::mouseClick(board->Command6, Qt::LeftButton);
    QCOMPARE(board->Label1->text(), QStringLiteral("6"));
    // Clearing the reads here lets the Start press be compared with exactly one lay-out.
    fake.pictures.loaded.clear();

    QTest::mouseClick(board->Command3, Qt::LeftButton);

    // Start puts the pieces back on the four start cells and clears every tick, but leaves the
    // spinner caption and the win counters as they were.
    QVERIFY(fake.messages.texts.isEmpty());
    QCOMPARE(cellsShowingPieces(board), (QList<int>{1, 31, 61, 91}));
    QVERIFY(cellsShowingNeither(board).isEmpty());
    for (const QCheckBox* box : board->Check1)
        QVERIFY(!box->isChecked());
    QCOMPARE(fake.pictures.loaded, layOutReads());
    QCOMPARE(board->Label1->text(), QStringLiteral("6"));
    QCOMPARE(board->Label4->text(), QStringLiteral("0"));
    QCOMPARE(board->Label5->text(), QStringLiteral("1"));
    QCOMPARE(board->Label6->text(), QStringLiteral("0"));
    QCOMPARE(board->Label7->text(), QStringLiteral("1"));
    QCOMPARE(board->Picture2[0]->tag(), QStringLiteral("gw.bmp"));
    // After Start every Square is again 1200 twips and flat.
    for (PictureBox* square : board->Picture1) {
        QCOMPARE(square->size(), Twips::size(1200, 1200));
        QVERIFY(square->isFlat());
        QCOMPARE(paintedBorder(square), QStringLiteral("flat"));
    }
}

void tst_BoardLayout::startAgainGivesTheSameBoard() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    QList<QRect> places;
    for (const LaneCell* cell : board->Picture2)
        places << cell->geometry();
    // Three presses in a row each give the same pieces and cell places. The fixture's opening
    // lay-out plus three presses make four lay-outs of eight reads each, 32.
    for (int press = 0; press < 3; ++press) {
        QTest::mouseClick(board->Command3, Qt::LeftButton);
        QCOMPARE(cellsShowingPieces(board), (QList<int>{1, 31, 61, 91}));
        QVERIFY(cellsShowingNeither(board).isEmpty());
        for (std::size_t i = 0; i < board->Picture2.size(); ++i)
            QCOMPARE(board->Picture2[i]->geometry(), places.at(qsizetype(i)));
        for (const PictureBox* square : board->Picture1)
            QCOMPARE(square->size(), Twips::size(1200, 1200));
    }
    QCOMPARE(fake.pictures.loaded.size(), 4 * 8);
}

void tst_BoardLayout::pictureReplacedBetweenStartsShowsAnew() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    QTest::mouseClick(board->Command3, Qt::LeftButton);
    // Start reads rw.bmp anew at each press. Replacing the file on disk changes nothing shown
    // until the next press.
    QCOMPARE(board->Picture2[2]->picture(), shippedPicture(QStringLiteral("rw.bmp")));

    QImage replacement(21, 21, QImage::Format_RGB32);
    replacement.fill(qRgb(128, 0, 128));
    QVERIFY(replacement.save(folder.filePath(QStringLiteral("rw.bmp")), "BMP"));
    // Reads the file back after saving, so the comparison uses the pixels as the saved BMP holds
    // them.
    const QImage onDisk(folder.filePath(QStringLiteral("rw.bmp")));
    QCOMPARE(board->Picture2[2]->picture(), shippedPicture(QStringLiteral("rw.bmp")));

    QTest::mouseClick(board->Command3, Qt::LeftButton);
    // After the press red's empty cells 2 to 30 show the file on disk, while red's piece and
    // green's empty picture stay as shipped.
    for (int cell = 2; cell <= 30; ++cell)
        QCOMPARE(board->Picture2[static_cast<std::size_t>(cell)]->picture(), onDisk);
    QCOMPARE(board->Picture2[1]->picture(), shippedPicture(QStringLiteral("vred.bmp")));
    QCOMPARE(board->Picture2[32]->picture(), shippedPicture(QStringLiteral("gw.bmp")));
}

void tst_BoardLayout::aReplacedLanePictureIsReadOncePerLayOut() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    // A PNG file, which the toolkit decodes whole, larger than the cells that show it.
    auto colourAt = [](int x, int y) { return qRgb(x * 6, y * 8, 100); };
    // A PNG written under the .bmp name, 40 × 30 and so larger than the 21 × 21 cells. colourAt
    // gives each sampled pixel its own colour, so an offset would show.
    QImage replacement(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < replacement.height(); ++y) {
        for (int x = 0; x < replacement.width(); ++x)
            replacement.setPixel(x, y, colourAt(x, y));
    }
    QVERIFY(replacement.save(folder.filePath(QStringLiteral("rw.bmp")), "PNG"));
    fake.pictures.loaded.clear();

    QTest::mouseClick(board->Command3, Qt::LeftButton);

    QVERIFY(fake.messages.texts.isEmpty());
    // The press still reads each file once, in layOutReads order, and every red empty cell shows
    // the replacement's top-left 21 × 21 part.
    QCOMPARE(fake.pictures.loaded, layOutReads());
    for (int cell = 2; cell <= 30; ++cell) {
        const QImage shown =
            board->Picture2[static_cast<std::size_t>(cell)]->picture().convertToFormat(
                QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(21, 21));
        for (const QPoint& at : {QPoint(0, 0), QPoint(20, 0), QPoint(7, 13), QPoint(20, 20)})
            QCOMPARE(shown.pixel(at), colourAt(at.x(), at.y()));
    }
    QCOMPARE(board->Picture2[1]->picture(), shippedPicture(QStringLiteral("vred.bmp")));

    fake.pictures.loaded.clear();
    // A second press reads the same list again, so the replaced file is read once in each lay-out.
    QTest::mouseClick(board->Command3, Qt::LeftButton);
    QCOMPARE(fake.pictures.loaded, layOutReads());
}

void tst_BoardLayout::frameStartWhileOpenDoesNotLayOutAgain() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    board->Picture2_DragDrop(1, 2);
    board->Check1[3]->setChecked(true);
    auto* frame = static_cast<MDIForm1*>(Forms::frame());
    // The frame's Start menu item, with a board already open, gives back that same board. The read
    // count stays at 10, the red piece stays on cell 2 and box 3 stays ticked, so no second
    // lay-out ran.
    frame->mnuStart->trigger();
    QCOMPARE(Forms::find<Form1>(), board);
    QCOMPARE(fake.pictures.loaded.size(), 10);
    QCOMPARE(cellsShowingPieces(board), (QList<int>{2, 31, 61, 91}));
    QVERIFY(board->Check1[3]->isChecked());
}

void tst_BoardLayout::missingPieceAtLoad() {
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    // With vyellow.bmp gone, Start from the frame must end the session with exit status 1 after
    // one message naming the file's program path.
    folder.remove(QStringLiteral("vyellow.bmp"));
    auto* frame = Forms::load<MDIForm1>();
    QVERIFY(frame);
    frame->mnuStart->trigger();

    QVERIFY(fake.session.ended);
    QCOMPARE(fake.session.exitStatus, 1);
    QCOMPARE(fake.messages.texts.size(), 1);
    QVERIFY2(fake.messages.texts.at(0).contains(programFile(QStringLiteral("vyellow.bmp"))),
             qPrintable(fake.messages.texts.at(0)));
    // The recorded reads still equal one full lay-out's list.
    QCOMPARE(fake.pictures.loaded, layOutReads());

    // The board that was built stays hidden, parentless and outside the MDI area. Red, green and
    // blue pieces are set, and yellow's cells show the empty picture.
    Form1* board = findBoard();
    QVERIFY(board);
    QVERIFY(!board->isVisible());
    QVERIFY(board->parentWidget() == nullptr);
    for (const QMdiSubWindow* sub : frame->workspace()->subWindowList())
        QVERIFY(sub->widget() != board);
    QCOMPARE(cellsShowingPieces(board), (QList<int>{1, 31, 61}));
    QCOMPARE(board->Picture2[91]->picture(), shippedPicture(QStringLiteral("yw.bmp")));
    QCOMPARE(board->Picture2[120]->picture(), shippedPicture(QStringLiteral("yw.bmp")));
}

void tst_BoardLayout::missingPieceAtLoadLeavesTicks() {
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    folder.remove(QStringLiteral("vyellow.bmp"));
    Form1 board;
    board.Check1[0]->setChecked(true);
    board.Check1[27]->setChecked(true);
    // Calls Form_Load directly on a constructed board; the failed load ends the session but leaves
    // boxes 0 and 27 ticked as set before it.
    EventGuard::run([&board] { board.Form_Load(); });
    QVERIFY(fake.session.ended);
    QCOMPARE(fake.session.exitStatus, 1);
    QVERIFY(board.Check1[0]->isChecked());
    QVERIFY(board.Check1[27]->isChecked());
    QCOMPARE(cellsShowingPieces(&board), (QList<int>{1, 31, 61}));
}

void tst_BoardLayout::missingPieceAtStart() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    board->Picture2_DragDrop(1, 7);
    board->Picture2_DragDrop(91, 100);
    board->Check1[4]->setChecked(true);
    // The file is removed only after the board has opened, so the failure comes at the Start
    // press.
    folder.remove(QStringLiteral("vyellow.bmp"));

    QTest::mouseClick(board->Command3, Qt::LeftButton);

    QVERIFY(fake.session.ended);
    QCOMPARE(fake.session.exitStatus, 1);
    QCOMPARE(fake.messages.texts.size(), 1);
    QVERIFY(fake.messages.texts.at(0).contains(programFile(QStringLiteral("vyellow.bmp"))));
    // The session ends with status 1 and one message. Red's moved piece is back on 1, yellow's
    // piece is gone from 100, which shows yellow's empty picture, and box 4 stays ticked.
    QCOMPARE(cellsShowingPieces(board), (QList<int>{1, 31, 61}));
    QCOMPARE(board->Picture2[100]->picture(), shippedPicture(QStringLiteral("yw.bmp")));
    QVERIFY(board->Check1[4]->isChecked());
}

void tst_BoardLayout::exitAndStartGiveAFreshBoard() {
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    // Agreeing with the spinValue rows, 13 × 0.9 = 11.7 gives 11, which Label1 must show after
    // Spin.
    fake.random.values = {0.9f};
    Form1* board = openBoard();
    QVERIFY(board);
    board->Picture2_DragDrop(31, 50);
    board->Check1[9]->setChecked(true);
    QTest::mouseClick(board->Command1, Qt::LeftButton);
    QTest::mouseClick(board->Command2, Qt::LeftButton);
    QTest::mouseClick(board->Command5, Qt::LeftButton);
    QCOMPARE(board->Label1->text(), QStringLiteral("11"));

    // Exit closes the board but not the frame, and the session goes on. After flushDeletes no
    // Form1 is left among all widgets.
    board->mnuExit->trigger();
    flushDeletes();
    QVERIFY(!Forms::find<Form1>());
    QVERIFY(Forms::frame());
    QVERIFY(!fake.session.ended);
    QVERIFY(findBoard() == nullptr);

    // Opening again gives a board with the spinner and counters at 0, no ticks and the four start
    // pieces.
    board = openBoard();
    QVERIFY(board);
    QCOMPARE(board->Label1->text(), QStringLiteral("0"));
    for (const Label* counter : {board->Label4, board->Label5, board->Label6, board->Label7})
        QCOMPARE(counter->text(), QStringLiteral("0"));
    for (const QCheckBox* box : board->Check1)
        QVERIFY(!box->isChecked());
    QCOMPARE(cellsShowingPieces(board), (QList<int>{1, 31, 61, 91}));
}

void tst_BoardLayout::directionsMenu() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    board->Picture2_DragDrop(1, 3);
    // Directions opens one frmHelp1, and a second trigger still finds that same window.
    board->mnuDir->trigger();
    frmHelp1* directions = Forms::find<frmHelp1>();
    QVERIFY(directions);
    board->mnuDir->trigger();
    QCOMPARE(Forms::find<frmHelp1>(), directions);
    // The board stays open with its moved piece on cell 3, and no message is shown.
    QCOMPARE(Forms::find<Form1>(), board);
    QCOMPARE(cellsShowingPieces(board), (QList<int>{3, 31, 61, 91}));
    QVERIFY(fake.messages.texts.isEmpty());
}

QTEST_MAIN(tst_BoardLayout)
#include "tst_boardlayout.moc"
