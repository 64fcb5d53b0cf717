#include "EndToEnd.h"
#include "ScreenReading.h"

#include "board/Form1.h"
#include "platform/Label.h"
#include "platform/WindowStyle.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <array>
#include <optional>

using namespace EndToEnd;

namespace {

using WindowManager = VirtualDisplay::WindowManager;

const QString kWelcomeActive = QStringLiteral("^Gleanery Hunt - \\[Welcome\\]$");
const QString kBoardActive = QStringLiteral("^Gleanery Hunt - \\[Playing Board\\]$");
const QString kAnyFrame = QStringLiteral("^Gleanery Hunt");

// The frame's own menu, and the board's.
constexpr int kFrameMenuItems = 4;
constexpr int kStartItem = 1;
constexpr int kAboutItem = 2;
constexpr int kBoardMenuItems = 2;

// A lane cell is 350 twips square with a one-pixel border around its picture.
constexpr int kCellSize = 350;

// Where the lane cells used here stand on the board, by index.
struct CellPlace {
    int index;
    int left;
    int top;
};
constexpr std::array<CellPlace, 11> kCells{{
    {0, 8280, 9600},  // green, on the Lemons square at ring position 3
    {1, 3840, 9600},  // red, on the Start square
    {2, 5040, 9600},  // red, ring position 1
    {31, 4680, 9600}, // green, on the Start square
    {32, 5880, 9600}, // green, ring position 1
    {60, 1080, 6960}, // green but hidden, off the ring
    {61, 4680, 8760}, // blue, on the Start square
    {62, 5880, 8760}, // blue, ring position 1
    {85, 4680, 7560}, // blue, ring position 29, the last before Start
    {91, 3840, 8760}, // yellow, on the Start square
    {94, 5040, 8760}, // yellow, ring position 1
}};

QRect cellRect(int index) {
    for (const CellPlace& cell : kCells) {
        if (cell.index == index)
            return rect(cell.left, cell.top, kCellSize, kCellSize);
    }
    qFatal("no place for lane cell %d", index);
}

QPoint pictureOf(int index) {
    return cellRect(index).topLeft() + QPoint(1, 1);
}

// A Square of the ring, and the spinner with its button, on the board.
constexpr QRect kPearsSquare = rect(5040, 8760, 1200, 1200);
constexpr QRect kSpinButton = rect(8760, 7680, 1455, 495);
constexpr QRect kSpinnerLabel = rect(9240, 7080, 495, 615);
// The part of the spinner display that the "Spin" button, lying above it, leaves in view.
constexpr QRect kSpinnerDisplay(kSpinnerLabel.topLeft(),
                                QPoint(kSpinnerLabel.right(), kSpinButton.top() - 1));
// The blue "Apples" check box (the check list lies at 6720, 3120 on the board), and the
// indicator at its left end, which changes with its tick alone.
constexpr QRect kBlueApples = rect(6720 + 240, 3120 + 600, 1215, 255);
constexpr QRect kBlueApplesIndicator(kBlueApples.topLeft(), QSize(18, kBlueApples.height()));

// The About box's "OK", in its client area, and its logo's place there.
constexpr QRect kAboutOk = rect(4245, 2880, 1467, 345);
constexpr QPoint kAboutLogo = point(120, 240) + QPoint(2, 2);

QImage picture(const InstalledProgram& program, const QString& name) {
    return QImage(program.filePath(name)).convertToFormat(QImage::Format_RGB32);
}

// The program with the licence accepted, its frame maximised by the window manager.
class Game {
public:
    Game(const VirtualDisplay& display, InstalledProgram& program)
        : m_display(display)
        , m_program(program) {}

    bool start() {
        m_program.write(QStringLiteral("agree.dat"), "yes\r\n");
        m_program.start(m_display);
        m_frame = waitForWindow(m_display, kWelcomeActive);
        if (!m_frame)
            return false;
        // The window manager maximises the frame: it then fills the screen's width.
        return QTest::qWaitFor(
            [this] {
                m_inside = m_display.windowGeometry(m_frame);
                return m_inside.width() == VirtualDisplay::kScreenSize.width();
            },
            Deadline::kWaitMs);
    }

    QRect inside() const { return m_inside; }
    QString title() const { return m_display.windowName(m_frame); }
    QImage grabInside() const { return m_display.grab(m_inside); }
    QImage grab(const QRect& onInside) const {
        return m_display.grab(onInside.translated(m_inside.topLeft()));
    }

    bool waitForTitle(const QString& pattern) const {
        return QTest::qWaitFor(
            [&] { return m_display.windowName(m_frame).contains(QRegularExpression(pattern)); },
            Deadline::kWaitMs);
    }

    ScreenReading::MenuBar menuBar() const { return ScreenReading::readMenuBar(grabInside()); }
    bool waitForMenuItems(int count, ScreenReading::MenuBar* menu) const {
        return QTest::qWaitFor(
            [&] {
                *menu = menuBar();
                return menu->items.size() == count;
            },
            Deadline::kWaitMs);
    }

    // Clicks a menu item, then moves the pointer off the bar so that no item stays lit.
    void choose(const ScreenReading::MenuBar& menu, int item) const {
        m_display.click(m_inside.topLeft() + menu.items.at(item).center());
        m_display.movePointer(m_inside.bottomRight() - QPoint(4, 4));
    }

    // The board's top-left corner on the frame's inside, found where the red piece shows on
    // its start cell after the board is laid out.
    bool findBoard() {
        const QImage redPiece = picture(m_program, QStringLiteral("vred.bmp"));
        std::optional<QPoint> found;
        const bool shown = QTest::qWaitFor(
            [&] { return (found = ScreenReading::find(grabInside(), redPiece)).has_value(); },
            Deadline::kWaitMs);
        if (shown)
            m_board = *found - pictureOf(1);
        return shown;
    }

    QPoint onScreen(QPoint onBoard) const { return m_inside.topLeft() + m_board + onBoard; }
    QRect onInside(const QRect& onBoard) const { return onBoard.translated(m_board); }
    QImage grabBoard(const QRect& onBoard) const { return grab(onInside(onBoard)); }

    bool cellShows(int index, const QString& file) const {
        return ScreenReading::shows(grabInside(), m_board + pictureOf(index),
                                    picture(m_program, file));
    }
    bool waitForCell(int index, const QString& file) const {
        return QTest::qWaitFor([&] { return cellShows(index, file); }, Deadline::kWaitMs);
    }

    void dragCell(int from, QPoint to) const {
        m_display.drag(onScreen(cellRect(from).center()), onScreen(to));
    }

private:
    const VirtualDisplay& m_display;
    InstalledProgram& m_program;
    quint64 m_frame = 0;
    QRect m_inside;
    QPoint m_board;
};

// Opens the board from the frame's menu and finds it on the screen.
#define OPEN_BOARD(game)                                                                           \
    do {                                                                                           \
        ScreenReading::MenuBar frameMenu;                                                          \
        QVERIFY(game.waitForMenuItems(kFrameMenuItems, &frameMenu));                               \
        game.choose(frameMenu, kStartItem);                                                        \
        QVERIFY2(game.waitForTitle(kBoardActive), qPrintable(game.title()));                       \
        QVERIFY(game.findBoard());                                                                 \
    } while (false)

// The spinner display as the board draws each number, to read the screen's against.
QList<QImage> spinnerDigits() {
    Form1 board;
    QList<QImage> digits;
    for (int value = 0; value <= 12; ++value) {
        board.Label1->setText(QString::number(value));
        digits << board.Label1->grab()
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32)
                      .copy(kSpinnerDisplay.translated(-kSpinnerLabel.topLeft()));
    }
    return digits;
}

} // namespace

class EndToEndPlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startOpensTheBoard();
    void dragAlongItsLaneMovesThePiece_data();
    void dragAlongItsLaneMovesThePiece();
    void dragOntoAnotherLaneOrAHiddenCellChangesNothing_data();
    void dragOntoAnotherLaneOrAHiddenCellChangesNothing();
    void spinShowsANumberFromZeroToTwelveAndBeeps();
    void activatingAnotherChildSwapsTheMenuBar();
    void aboutThenOkBringsTheWelcomeScreenBack();
};

void EndToEndPlay::initTestCase() {
    // The reference digits are drawn with the fonts the program uses.
    WindowStyle::installFontSubstitutes();
}

void EndToEndPlay::startOpensTheBoard() {
    E2E_SET_UP(display, program, WindowManager::Openbox);
    Game game(display, program);
    QVERIFY2(game.start(), qPrintable(program.errorOutput()));
    OPEN_BOARD(game);

    // The four pieces on their start cells, the lanes' empty cells beside them.
    QVERIFY(game.cellShows(1, QStringLiteral("vred.bmp")));
    QVERIFY(game.cellShows(31, QStringLiteral("vgreen.bmp")));
    QVERIFY(game.cellShows(61, QStringLiteral("vblue.bmp")));
    QVERIFY(game.cellShows(91, QStringLiteral("vyellow.bmp")));
    QVERIFY(game.cellShows(0, QStringLiteral("gw.bmp")));
    QVERIFY(game.cellShows(2, QStringLiteral("rw.bmp")));
    QVERIFY(game.cellShows(62, QStringLiteral("bw.bmp")));
    QVERIFY(game.cellShows(94, QStringLiteral("yw.bmp")));

    ScreenReading::MenuBar boardMenu;
    QVERIFY(game.waitForMenuItems(kBoardMenuItems, &boardMenu));
}

void EndToEndPlay::dragAlongItsLaneMovesThePiece_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("emptyCell");
    QTest::addColumn<QString>("piece");
    QTest::newRow("red, to the next square") << 1 << 2 << "rw.bmp"
                                             << "vred.bmp";
    QTest::newRow("green, onto cell 0") << 31 << 0 << "gw.bmp"
                                        << "vgreen.bmp";
    QTest::newRow("blue, back to the ring's last square") << 61 << 85 << "bw.bmp"
                                                          << "vblue.bmp";
}

void EndToEndPlay::dragAlongItsLaneMovesThePiece() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, emptyCell);
    QFETCH(QString, piece);
    E2E_SET_UP(display, program, WindowManager::Openbox);
    Game game(display, program);
    QVERIFY2(game.start(), qPrintable(program.errorOutput()));
    OPEN_BOARD(game);
    QVERIFY(game.cellShows(from, piece));
    QVERIFY(game.cellShows(to, emptyCell));
    const QImage before = game.grabInside();

    game.dragCell(from, cellRect(to).center());

    QVERIFY(game.waitForCell(to, piece));
    QVERIFY(game.cellShows(from, emptyCell));
    // Nothing else on the screen changed.
    QVERIFY(ScreenReading::equalOutside(
        before, game.grabInside(), {game.onInside(cellRect(from)), game.onInside(cellRect(to))}));
}

void EndToEndPlay::dragOntoAnotherLaneOrAHiddenCellChangesNothing_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("red onto the green cell of its square") << 1 << cellRect(31).center();
    QTest::newRow("red onto a blue cell of another square") << 1 << cellRect(62).center();
    QTest::newRow("green onto the hidden green cell") << 31 << cellRect(60).center();
    QTest::newRow("yellow onto a Square between cells") << 91 << kPearsSquare.center();
}

void EndToEndPlay::dragOntoAnotherLaneOrAHiddenCellChangesNothing() {
    QFETCH(int, from);
    QFETCH(QPoint, to);
    E2E_SET_UP(display, program, WindowManager::Openbox);
    Game game(display, program);
    QVERIFY2(game.start(), qPrintable(program.errorOutput()));
    OPEN_BOARD(game);
    const QImage before = game.grabInside();

    game.dragCell(from, to);
    // A move that does show, made after: once it shows, the drag before it has been handled.
    game.dragCell(61, cellRect(62).center());
    QVERIFY(game.waitForCell(62, QStringLiteral("vblue.bmp")));

    QVERIFY(ScreenReading::equalOutside(
        before, game.grabInside(), {game.onInside(cellRect(61)), game.onInside(cellRect(62))}));
}

void EndToEndPlay::spinShowsANumberFromZeroToTwelveAndBeeps() {
    const QList<QImage> digits = spinnerDigits();
    E2E_SET_UP(display, program, WindowManager::Openbox);
    Game game(display, program);
    QVERIFY2(game.start(), qPrintable(program.errorOutput()));
    OPEN_BOARD(game);
    QCOMPARE(game.grabBoard(kSpinnerDisplay), digits.at(0));

    // The numbers depend on the clock's seconds at each click; a few spins show more than 0.
    constexpr int kSpins = 6;
    QList<int> shown;
    for (int spin = 0; spin < kSpins; ++spin) {
        const QImage tickBefore = game.grabBoard(kBlueApplesIndicator);
        const int bellsBefore = display.bellsRung();
        display.click(game.onScreen(kSpinButton.center()));
        // A click on a check box after the spin: once its tick changes, the spin is shown.
        display.click(game.onScreen(kBlueApples.center()));
        QVERIFY(QTest::qWaitFor([&] { return game.grabBoard(kBlueApplesIndicator) != tickBefore; },
                                Deadline::kWaitMs));
        const qsizetype value = digits.indexOf(game.grabBoard(kSpinnerDisplay));
        QVERIFY2(value >= 0, "the spinner shows no number from 0 to 12");
        shown << static_cast<int>(value);
        // Every spin beeps once.
        QCOMPARE(display.bellsRung(), bellsBefore + 1);
    }
    qInfo() << "spins showed" << shown;
    QVERIFY2(std::any_of(shown.begin(), shown.end(), [](int value) { return value != 0; }),
             "every spin left the display at 0");
}

void EndToEndPlay::activatingAnotherChildSwapsTheMenuBar() {
    E2E_SET_UP(display, program, WindowManager::Openbox);
    Game game(display, program);
    QVERIFY2(game.start(), qPrintable(program.errorOutput()));
    ScreenReading::MenuBar frameMenu;
    QVERIFY(game.waitForMenuItems(kFrameMenuItems, &frameMenu));
    const QImage frameBar = game.grab(frameMenu.bar);

    game.choose(frameMenu, kStartItem);
    QVERIFY2(game.waitForTitle(kBoardActive), qPrintable(game.title()));
    ScreenReading::MenuBar boardMenu;
    QVERIFY(game.waitForMenuItems(kBoardMenuItems, &boardMenu));
    const QImage boardBar = game.grab(boardMenu.bar);
    QVERIFY(boardBar != frameBar);

    // The keyboard's next-child switch activates the welcome screen behind the board.
    display.pressKeys(QStringLiteral("ctrl+Tab"));
    QVERIFY2(game.waitForTitle(kWelcomeActive), qPrintable(game.title()));
    QVERIFY(
        QTest::qWaitFor([&] { return game.grab(frameMenu.bar) == frameBar; }, Deadline::kWaitMs));

    display.pressKeys(QStringLiteral("ctrl+Tab"));
    QVERIFY2(game.waitForTitle(kBoardActive), qPrintable(game.title()));
    QVERIFY(
        QTest::qWaitFor([&] { return game.grab(boardMenu.bar) == boardBar; }, Deadline::kWaitMs));
}

void EndToEndPlay::aboutThenOkBringsTheWelcomeScreenBack() {
    E2E_SET_UP(display, program, WindowManager::Openbox);
    Game game(display, program);
    QVERIFY2(game.start(), qPrintable(program.errorOutput()));
    ScreenReading::MenuBar frameMenu;
    QVERIFY(game.waitForMenuItems(kFrameMenuItems, &frameMenu));
    // The welcome screen as it first shows, once its logo is drawn (the logo's box cuts off
    // its right and bottom edges).
    const QImage welcomeLogo =
        QImage(QStringLiteral(GLEANERY_SOURCE_DIR "/assets/pictures/logo.jpg"))
            .copy(0, 0, 120, 120);
    QImage welcome;
    QVERIFY(QTest::qWaitFor(
        [&] {
            welcome = game.grabInside();
            return ScreenReading::find(welcome, welcomeLogo).has_value();
        },
        Deadline::kWaitMs));

    game.choose(frameMenu, kAboutItem);
    const QImage logo(QStringLiteral(GLEANERY_SOURCE_DIR "/assets/pictures/logo-small.bmp"));
    std::optional<QPoint> logoAt;
    QVERIFY(QTest::qWaitFor(
        [&] { return (logoAt = ScreenReading::find(game.grabInside(), logo)).has_value(); },
        Deadline::kWaitMs));
    QVERIFY(game.grabInside() != welcome);
    QCOMPARE(game.title(), QStringLiteral("Gleanery Hunt"));

    const QPoint aboutClient = game.inside().topLeft() + *logoAt - kAboutLogo;
    display.click(aboutClient + kAboutOk.center());
    display.movePointer(game.inside().bottomRight() - QPoint(4, 4));

    QVERIFY2(game.waitForTitle(kWelcomeActive), qPrintable(game.title()));
    QVERIFY(QTest::qWaitFor([&] { return game.grabInside() == welcome; }, Deadline::kWaitMs));
}

QTEST_MAIN(EndToEndPlay)
#include "tst_e2e_play.moc"
