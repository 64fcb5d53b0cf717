/*
 * Checks the board's fixed tables and pure helpers without opening any window. The tables covered
 * are the ring of Squares and the four lane cells each Square carries, the twips places of cells
 * and check boxes, and the lane table against the player colours. The helpers covered are the
 * spinner's draw count, value and caption, the fixed-start generator, the win count's text
 * increment and the payload of a lane drag. The ring rows, cell places and lane table are checked
 * against one another, so changing one table without the others fails here.
 */
#include "board/BoardTables.h"
#include "board/LaneDrag.h"
#include "board/ScoreCount.h"
#include "board/Spinner.h"
#include "platform/FixedStartRandom.h"

#include <QMimeData>
#include <QRect>
#include <QSet>
#include <QtTest>

#include <array>
#include <cmath>
#include <limits>

namespace {

// A square rectangle of size twips from the place's top-left corner, kept in twips so it can be
// compared with a Square's twips rectangle.
QRect twipsRect(const TwipsPlace& place, int size) {
    return {place.left, place.top, size, size};
}

// Indexes RingTable by ring position; callers pass only positions that lie within the table.
const RingRow& ringRow(int position) {
    return RingTable[static_cast<std::size_t>(position)];
}

// Cells in red, green, blue, yellow order, the order of the cells columns in the data rows.
QList<int> cellsOf(const RingRow& row) {
    return {row.red, row.green, row.blue, row.yellow};
}

} // namespace

class tst_BoardCore : public QObject {
    Q_OBJECT

private slots:
    void ringRowsNamedOnTheBoard_data();
    void ringRowsNamedOnTheBoard();
    void ringHoldsEverySquareOnceAlongTheBorder();
    void everySquareCarriesExactlyItsFourCells();
    void cellsLieInsideTheirSquareWithoutOverlap();
    void cell74StandsFurtherLeft();
    void hiddenCellsLieOffTheRing();
    void laneTableAgreesWithThePlayerColours();
    void laneOfTagIsExact_data();
    void laneOfTagIsExact();
    void checkListPlaces_data();
    void checkListPlaces();
    void checkListHoldsEachBoxOnce();
    void spinDrawCount_data();
    void spinDrawCount();
    void spinValue_data();
    void spinValue();
    void generatorMapsEachDrawIntoTheUnitInterval_data();
    void generatorMapsEachDrawIntoTheUnitInterval();
    void generatorStaysInTheUnitIntervalOverManyDraws();
    void generatorStartsFromTheSameStateEachTime();
    void countAfterWin_data();
    void countAfterWin();
    void dragPayload_data();
    void dragPayload();
};

// Rows pick positions where the ring position and the square index differ. Position 15 holds
// square 8, the Rest corner, and positions 25 and 26 hold squares 26 and 25.
void tst_BoardCore::ringRowsNamedOnTheBoard_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("square");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QList<int>>("cells"); // red, green, blue, yellow

    QTest::newRow("3 Lemons") << 3 << 3 << int(SquarePicture::Lemons) << QList<int>{4, 0, 64, 96};
    QTest::newRow("15 Rest corner")
        << 15 << 8 << int(SquarePicture::Rest) << QList<int>{9, 38, 69, 99};
    QTest::newRow("20 Grapes") << 20 << 20 << int(SquarePicture::Grapes)
                               << QList<int>{30, 50, 76, 118};
    QTest::newRow("0 Start") << 0 << 0 << int(SquarePicture::Start) << QList<int>{1, 31, 61, 91};
    QTest::newRow("25 swapped") << 25 << 26 << int(SquarePicture::Lemons)
                                << QList<int>{25, 55, 81, 114};
    QTest::newRow("26 swapped") << 26 << 25 << int(SquarePicture::Peaches)
                                << QList<int>{26, 56, 82, 119};
}

void tst_BoardCore::ringRowsNamedOnTheBoard() {
    QFETCH(int, position);
    QFETCH(int, square);
    QFETCH(int, picture);
    QFETCH(QList<int>, cells);
    const RingRow& row = ringRow(position);
    QCOMPARE(row.ringPosition, position);
    QCOMPARE(row.square, square);
    QCOMPARE(int(row.picture), picture);
    QCOMPARE(cellsOf(row), cells);
}

// Every ring row lies on the outer columns (left 3840 or 13440) or the outer rows (top 360 or
// 8760), on the kSquareSize grid. At the 1200-twip Squares of the layout tests, 13440 − 3840 is
// eight steps and 8760 − 360 is seven, so the ring is 9 Squares wide and 8 high. That gives 2 × 9
// + 2 × 6 = 30 places, and distinct squares and distinct places must both equal kSquareCount.
void tst_BoardCore::ringHoldsEverySquareOnceAlongTheBorder() {
    QSet<int> squares;
    QSet<QPair<int, int>> places;
    for (const RingRow& row : RingTable) {
        squares.insert(row.square);
        places.insert({row.left, row.top});
        const bool onColumn = row.left == 3840 || row.left == 13440;
        const bool onRow = row.top == 360 || row.top == 8760;
        QVERIFY2(onColumn || onRow, qPrintable(QString::number(row.ringPosition)));
        QCOMPARE((row.left - 3840) % kSquareSize, 0);
        QCOMPARE((row.top - 360) % kSquareSize, 0);
    }
    QCOMPARE(squares.size(), kSquareCount);
    QCOMPARE(places.size(), kSquareCount);
    // ringRowOfSquare looks rows up by square, so the Rest corner's swap shows both ways: square 8
    // is at position 15 and square 9 at position 8.
    QCOMPARE(ringRowOfSquare(8).ringPosition, 15);
    QCOMPARE(ringRowOfSquare(9).ringPosition, 8);
}

// No cell may appear in two rows. With four cells per Square that is 120 cells, exactly 0 to 120
// less 60. Each row's cell for a colour must then fall in that colour's lane range or be its extra
// cell, which is how green owns cell 0.
void tst_BoardCore::everySquareCarriesExactlyItsFourCells() {
    QMap<int, int> squareOfCell;
    for (const RingRow& row : RingTable) {
        for (const int cell : cellsOf(row)) {
            QVERIFY2(!squareOfCell.contains(cell), qPrintable(QString::number(cell)));
            squareOfCell.insert(cell, row.square);
        }
    }
    QCOMPARE(squareOfCell.size(), 4 * kSquareCount);
    for (int cell = 0; cell <= 120; ++cell)
        QCOMPARE(squareOfCell.contains(cell), cell != 60);
    for (const RingRow& row : RingTable) {
        for (const PlayerColourRow& colour : PlayerColourTable) {
            const int cell = laneCellOf(row, colour.colour);
            const bool inLane =
                (cell >= colour.laneFirst && cell <= colour.laneLast) || cell == colour.laneExtra;
            QVERIFY2(inLane, qPrintable(QString::number(cell)));
        }
    }
}

// Each Square's four cells must lie wholly inside the Square's own rectangle, and no two of them
// may intersect.
void tst_BoardCore::cellsLieInsideTheirSquareWithoutOverlap() {
    for (const RingRow& row : RingTable) {
        const QRect square(row.left, row.top, kSquareSize, kSquareSize);
        QList<QRect> cells;
        for (const int cell : cellsOf(row)) {
            const QRect place =
                twipsRect(LaneCellPlaces[static_cast<std::size_t>(cell)], kLaneCellSize);
            QVERIFY2(square.contains(place), qPrintable(QString::number(cell)));
            for (const QRect& other : cells)
                QVERIFY2(!other.intersects(place), qPrintable(QString::number(cell)));
            cells << place;
        }
    }
}

// Ring position 18's blue cell 74 sits at 9840 + 720 = 10560, 120 twips left of the usual spot;
// every other blue cell keeps its Square's left + 840.
void tst_BoardCore::cell74StandsFurtherLeft() {
    const RingRow& row = ringRow(18);
    QCOMPARE(row.blue, 74);
    QCOMPARE(LaneCellPlaces[74].left, 9840 + 720);
    QCOMPARE(LaneCellPlaces[74].top, 360);
    for (const RingRow& other : RingTable) {
        if (other.blue != 74)
            QCOMPARE(LaneCellPlaces[static_cast<std::size_t>(other.blue)].left, other.left + 840);
    }
}

// The six hidden cells must end at or before x 3840, the ring's left column, so none of them
// covers a Square. Cells 0, 59 and 120 are shown cells taken as counter-examples.
void tst_BoardCore::hiddenCellsLieOffTheRing() {
    const QList<QPair<int, QPoint>> expected{
        {60, {1080, 6960}}, {121, {2040, 8280}}, {122, {1080, 7440}},
        {123, {720, 7440}}, {124, {1080, 7800}}, {125, {720, 7800}},
    };
    for (const auto& [cell, place] : expected) {
        QVERIFY(isHiddenCell(cell));
        const TwipsPlace& actual = LaneCellPlaces[static_cast<std::size_t>(cell)];
        QCOMPARE(QPoint(actual.left, actual.top), place);
        QVERIFY(actual.left + kLaneCellSize <= 3840);
    }
    QVERIFY(!isHiddenCell(0));
    QVERIFY(!isHiddenCell(59));
    QVERIFY(!isHiddenCell(120));
}

// LaneTable runs red, green, blue, yellow and repeats each colour's lane range, extra cell and
// start cell. The Start square, the first ring row, carries each lane's start cell.
void tst_BoardCore::laneTableAgreesWithThePlayerColours() {
    const QList<PlayerColour> order{PlayerColour::Red, PlayerColour::Green, PlayerColour::Blue,
                                    PlayerColour::Yellow};
    for (std::size_t i = 0; i < LaneTable.size(); ++i) {
        const LaneRow& lane = LaneTable[i];
        const PlayerColourRow& colour = playerColourRow(lane.colour);
        QCOMPARE(lane.colour, order.at(qsizetype(i)));
        QCOMPARE(lane.first, colour.laneFirst);
        QCOMPARE(lane.last, colour.laneLast);
        QCOMPARE(lane.thenCell, colour.laneExtra);
        QCOMPARE(lane.startCell, colour.startCell);
        QCOMPARE(laneCellOf(RingTable.front(), lane.colour), lane.startCell);
    }
    // Green, the second lane, has the tag gw.bmp and its extra cell is 0.
    QCOMPARE(QLatin1String(LaneTable[1].tag), QLatin1String("gw.bmp"));
    QCOMPARE(LaneTable[1].thenCell, 0);
}

// Matching is exact: upper case or a trailing space finds no lane, and neither does an empty tag.
// A lane that is found names its piece file.
void tst_BoardCore::laneOfTagIsExact_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("piece");
    QTest::newRow("red") << "rw.bmp"
                         << "vred.bmp";
    QTest::newRow("green") << "gw.bmp"
                           << "vgreen.bmp";
    QTest::newRow("blue") << "bw.bmp"
                          << "vblue.bmp";
    QTest::newRow("yellow") << "yw.bmp"
                            << "vyellow.bmp";
    QTest::newRow("upper case") << "RW.bmp" << QString();
    QTest::newRow("trailing space") << "bw.bmp " << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_BoardCore::laneOfTagIsExact() {
    QFETCH(QString, tag);
    QFETCH(QString, piece);
    const LaneRow* lane = laneOfTag(tag);
    if (piece.isEmpty()) {
        QVERIFY(!lane);
        return;
    }
    QVERIFY(lane);
    QCOMPARE(QString::fromLatin1(lane->pieceFile), piece);
}

// Widths are 1095 for most boxes, 1215 for wide ones, 975 for narrow ones and 1935 for box 26. All
// share kCheckBoxHeight, 255 twips by these rows.
void tst_BoardCore::checkListPlaces_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QRect>("place");
    QTest::newRow("0") << 0 << "Peaches" << QRect(240, 2400, 1095, 255);
    QTest::newRow("1 wide") << 1 << "Apples" << QRect(240, 600, 1215, 255);
    QTest::newRow("10 narrow") << 10 << "Apples" << QRect(1800, 600, 975, 255);
    QTest::newRow("15 narrow") << 15 << "Grapes" << QRect(3000, 960, 975, 255);
    QTest::newRow("21 narrow") << 21 << "Grapes" << QRect(4200, 960, 975, 255);
    QTest::newRow("22 wide") << 22 << "Apples" << QRect(4200, 600, 1215, 255);
    QTest::newRow("24") << 24 << "Pears" << QRect(240, 2760, 1095, 255);
    QTest::newRow("26 widest") << 26 << "Pears" << QRect(3000, 2760, 1935, 255);
    QTest::newRow("27") << 27 << "Pears" << QRect(4200, 2760, 1095, 255);
}

void tst_BoardCore::checkListPlaces() {
    QFETCH(int, box);
    QFETCH(QString, item);
    QFETCH(QRect, place);
    const CheckBoxPlace actual = checkBoxPlace(box);
    QCOMPARE(QString::fromLatin1(ItemNames[static_cast<std::size_t>(actual.item)]), item);
    QCOMPARE(QRect(actual.left, actual.top, actual.width, kCheckBoxHeight), place);
}

// A set of kCheckBoxCount distinct indices whose smallest is 0 and largest kCheckBoxCount − 1 has
// no gaps. So the check-list rows together name every box from 0 to kCheckBoxCount − 1 and no
// other.
void tst_BoardCore::checkListHoldsEachBoxOnce() {
    QSet<int> boxes;
    for (const CheckListRow& row : CheckListTable) {
        for (const int box : row.boxes)
            boxes.insert(box);
    }
    QCOMPARE(boxes.size(), kCheckBoxCount);
    QCOMPARE(*std::min_element(boxes.begin(), boxes.end()), 0);
    QCOMPARE(*std::max_element(boxes.begin(), boxes.end()), kCheckBoxCount - 1);
}

// The expected count is the time's seconds plus one: 13:45:30 gives 31 and 23:59:59 gives 60.
void tst_BoardCore::spinDrawCount_data() {
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("draws");
    QTest::newRow("00") << "00:00:00" << 1;
    QTest::newRow("30") << "13:45:30" << 31;
    QTest::newRow("59") << "23:59:59" << 60;
    QTest::newRow("07") << "09:05:07" << 8;
}

void tst_BoardCore::spinDrawCount() {
    QFETCH(QString, time);
    QFETCH(int, draws);
    QCOMPARE(SpinDrawCount(time), draws);
}

void tst_BoardCore::spinValue_data() {
    QTest::addColumn<float>("u");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("caption");
    QTest::newRow("zero") << 0.0f << 0.0f << "0";
    QTest::newRow("just below 1/13") << std::nextafter(1.0f / 13.0f, 0.0f) << 0.0f << "0";
    QTest::newRow("half") << 0.5f << 6.0f << "6";
    QTest::newRow("largest below 1") << std::nextafter(1.0f, 0.0f) << 12.0f << "12";
    QTest::newRow("12/13 rounded up") << 12.0f / 13.0f << 12.0f << "12";
    QTest::newRow("just below 12/13") << std::nextafter(12.0f / 13.0f, 0.0f) << 11.0f << "11";
}

// The caption is the value written as plain digits, for example 6 as "6".
void tst_BoardCore::spinValue() {
    QFETCH(float, u);
    QFETCH(float, value);
    QFETCH(QString, caption);
    QCOMPARE(SpinValue(u), value);
    QCOMPARE(SpinCaption(SpinValue(u)), caption);
}

// The rows agree with dividing the draw's top 24 bits by 2^24. For 0xFFFFFEFF the top bits are
// 0xFFFFFE = 2^24 − 2, giving 1 − 2^-23. 0xFFFFFF80 stays at 1 − 2^-24, although all 32 bits
// divided by 2^32 would round to 1.
void tst_BoardCore::generatorMapsEachDrawIntoTheUnitInterval_data() {
    QTest::addColumn<quint32>("bits");
    QTest::addColumn<float>("value");
    constexpr float kLargestBelowOne = 0.99999994f; // 1 - 2^-24
    QTest::newRow("smallest draw") << quint32(0) << 0.0f;
    QTest::newRow("half") << quint32(0x80000000u) << 0.5f;
    QTest::newRow("a quarter") << quint32(0x40000000u) << 0.25f;
    QTest::newRow("largest draw") << quint32(0xFFFFFFFFu) << kLargestBelowOne;
    QTest::newRow("near the top, rounds to 1 in 32 bits")
        << quint32(0xFFFFFF80u) << kLargestBelowOne;
    QTest::newRow("just below the top 24-bit step")
        << quint32(0xFFFFFEFFu) << 0.99999988f; // 1 - 2^-23
}

void tst_BoardCore::generatorMapsEachDrawIntoTheUnitInterval() {
    QFETCH(quint32, bits);
    QFETCH(float, value);
    const float u = FixedStartRandom::toUnit(bits);
    QCOMPARE(double(u), double(value)); // exact, not within the fuzz that floats compare at
    QVERIFY(u >= 0.0f);
    QVERIFY(u < 1.0f);
}

// A million draws are tallied into the 13 spinner faces by floor(13u). Each face must come within
// 3% of 1,000,000 / 13 ≈ 76,923, about ±2,308, and the mean within 0.002 of 1/2.
void tst_BoardCore::generatorStaysInTheUnitIntervalOverManyDraws() {
    constexpr int kDraws = 1000000;
    constexpr int kFaces = 13;
    FixedStartRandom generator;
    std::array<int, kFaces> faces{};
    double sum = 0;
    float smallest = std::numeric_limits<float>::max();
    float largest = std::numeric_limits<float>::lowest();
    for (int i = 0; i < kDraws; ++i) {
        const float u = generator.next();
        // The negated range test also fails on NaN, which compares false both ways.
        if (!(u >= 0.0f && u < 1.0f))
            QFAIL(qPrintable(QStringLiteral("draw %1 gave %2").arg(i).arg(double(u), 0, 'g', 9)));
        smallest = std::min(smallest, u);
        largest = std::max(largest, u);
        sum += double(u);
        ++faces[static_cast<std::size_t>(std::floor(kFaces * double(u)))];
    }
    // A uniform generator: the mean near 1/2, the draws reaching both ends of the interval,
    // and every number of the spinner drawn about as often as any other.
    QVERIFY2(std::abs(sum / kDraws - 0.5) < 0.002, qPrintable(QString::number(sum / kDraws)));
    QVERIFY(smallest < 0.0001f);
    QVERIFY(largest > 0.9999f);
    const double perFace = double(kDraws) / kFaces;
    for (int face = 0; face < kFaces; ++face) {
        const int count = faces[static_cast<std::size_t>(face)];
        QVERIFY2(std::abs(count - perFace) < 0.03 * perFace,
                 qPrintable(QStringLiteral("%1 drawn %2 times").arg(face).arg(count)));
    }
}

// Two separately built generators must give the same 1000 draws, so the start state is fixed. More
// than 990 distinct values rules out a sequence that repeats early or sticks on one value.
void tst_BoardCore::generatorStartsFromTheSameStateEachTime() {
    FixedStartRandom first;
    QList<float> sequence;
    for (int i = 0; i < 1000; ++i)
        sequence << first.next();
    QVERIFY(QSet<float>(sequence.begin(), sequence.end()).size() > 990);
    FixedStartRandom second;
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(second.next(), sequence.at(i));
}

// The caption goes up by one as decimal text, past the 16- and 32-bit limits and far beyond, with
// no digit grouping in the result.
void tst_BoardCore::countAfterWin_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("next");
    QTest::newRow("0") << "0"
                       << "1";
    QTest::newRow("9") << "9"
                       << "10";
    QTest::newRow("16-bit limit") << "32767"
                                  << "32768";
    QTest::newRow("32-bit limit") << "2147483647"
                                  << "2147483648";
    QTest::newRow("unsigned 32-bit limit") << "4294967295"
                                           << "4294967296";
    QTest::newRow("no grouping") << "999999"
                                 << "1000000";
    QTest::newRow("exact far out") << "9007199254740991"
                                   << "9007199254740992";
}

void tst_BoardCore::countAfterWin() {
    QFETCH(QString, caption);
    QFETCH(QString, next);
    QCOMPARE(CountAfterWin(caption), next);
    // CountText(0) is "0", the text a counter starts from.
    QCOMPARE(CountText(0), QStringLiteral("0"));
}

// Only a payload built by LaneDrag::mimeData for this same board gives a source. Another board's
// id, plain text, index 126 or -1, a missing index or undecodable bytes all give none.
void tst_BoardCore::dragPayload_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expected"); // -1: not a move of this board
    QTest::newRow("this board") << "same" << 61;
    QTest::newRow("another board") << "other" << -1;
    QTest::newRow("plain text") << "text" << -1;
    QTest::newRow("index out of range") << "range" << -1;
    QTest::newRow("negative index") << "negative" << -1;
    QTest::newRow("no index") << "noindex" << -1;
    QTest::newRow("garbage") << "garbage" << -1;
}

void tst_BoardCore::dragPayload() {
    QFETCH(QString, kind);
    QFETCH(int, expected);
    const QUuid board = QUuid::createUuid();
    const QString type = QString::fromLatin1(LaneDrag::kMimeType);
    std::unique_ptr<QMimeData> data;
    if (kind == QLatin1String("same")) {
        data.reset(LaneDrag::mimeData(board, 61));
    } else if (kind == QLatin1String("other")) {
        data.reset(LaneDrag::mimeData(QUuid::createUuid(), 61));
    } else {
        // Hand-built payloads follow the shape of the real one, the board id's bytes then a space
        // and the cell index, and each breaks one part of it.
        data = std::make_unique<QMimeData>();
        if (kind == QLatin1String("text"))
            data->setText(board.toString() + QStringLiteral(" 61"));
        else if (kind == QLatin1String("range"))
            data->setData(type, board.toByteArray() + " 126");
        else if (kind == QLatin1String("negative"))
            data->setData(type, board.toByteArray() + " -1");
        else if (kind == QLatin1String("noindex"))
            data->setData(type, board.toByteArray());
        else
            data->setData(type, QByteArray("\x01\x02 61", 5));
    }
    const std::optional<int> source = LaneDrag::sourceIndex(data.get(), board);
    QCOMPARE(source.value_or(-1), expected);
    // A null mime data also gives no source.
    QVERIFY(!LaneDrag::sourceIndex(nullptr, board));
}

QTEST_GUILESS_MAIN(tst_BoardCore)
#include "tst_boardcore.moc"
