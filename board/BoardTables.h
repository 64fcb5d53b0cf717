#pragma once

#include <QString>

#include <array>

// The board's fixed tables, in twips and in the order in which the board is described:
// the ring of Squares, the player colours, the lanes, the item check-lists and the
// Square pictures. The windows build the board from these and nothing else.

inline constexpr int kSquareCount = 30;
inline constexpr int kLaneCellCount = 126;
inline constexpr int kCheckBoxCount = 28;
inline constexpr int kSquareSize = 1200;
inline constexpr int kLaneCellSize = 350;
inline constexpr int kNoCell = -1;

// In the order in which the check-lists and the score board show them, left to right.
enum class PlayerColour { Blue, Red, Green, Yellow };
inline constexpr int kPlayerColourCount = 4;

// In the check-lists' row order.
enum class Item { Apples, Grapes, Lemons, Limes, Oranges, Peaches, Pears };
inline constexpr int kItemCount = 7;
inline constexpr std::array<const char*, kItemCount> ItemNames{
    "Apples", "Grapes", "Lemons", "Limes", "Oranges", "Peaches", "Pears"};

enum class SquarePicture { Start, Rest, Pears, Apples, Lemons, Peaches, Grapes, Limes, Oranges };

struct Rgb {
    int red;
    int green;
    int blue;
};

struct SquarePictureRow {
    SquarePicture picture;
    const char* word;
    Rgb ground;
    Rgb wordColour;
    const char* resource;
};

inline constexpr Rgb kRgbWhite{255, 255, 255};
inline constexpr Rgb kRgbBlack{0, 0, 0};

inline constexpr std::array<SquarePictureRow, 9> SquarePictureTable{{
    {SquarePicture::Start, "Start", kRgbWhite, kRgbBlack, ":/pictures/squares/start.bmp"},
    {SquarePicture::Rest, "Rest", kRgbWhite, kRgbBlack, ":/pictures/squares/rest.bmp"},
    {SquarePicture::Pears, "Pears", {0, 255, 255}, kRgbBlack, ":/pictures/squares/pears.bmp"},
    {SquarePicture::Apples, "Apples", {255, 0, 0}, kRgbWhite, ":/pictures/squares/apples.bmp"},
    {SquarePicture::Lemons, "Lemons", {255, 255, 0}, kRgbBlack, ":/pictures/squares/lemons.bmp"},
    {SquarePicture::Peaches, "Peaches", kRgbWhite, kRgbBlack, ":/pictures/squares/peaches.bmp"},
    {SquarePicture::Grapes, "Grapes", {255, 0, 255}, kRgbWhite, ":/pictures/squares/grapes.bmp"},
    {SquarePicture::Limes, "Limes", {0, 255, 0}, kRgbBlack, ":/pictures/squares/limes.bmp"},
    {SquarePicture::Oranges,
     "Oranges",
     {255, 128, 64},
     kRgbBlack,
     ":/pictures/squares/oranges.bmp"},
}};

constexpr const SquarePictureRow& squarePictureRow(SquarePicture picture) {
    return SquarePictureTable[static_cast<std::size_t>(picture)];
}

// Control numbers in the PlayerColour table name the board's labels (`Label8` is 8) and
// command buttons (`Command2` is 2).
struct PlayerColourRow {
    PlayerColour colour;
    int offsetLeft; // the colour's corner of every Square
    int offsetTop;
    int laneFirst; // the Lane by index; green also holds cell laneExtra
    int laneLast;
    int laneExtra;
    int startCell;
    int checkListLeft;
    int checkListHeader;
    int scoreHeader;
    int scoreCounter;
    int winButton;
};

inline constexpr std::array<PlayerColourRow, kPlayerColourCount> PlayerColourTable{{
    {PlayerColour::Blue, 840, 0, 61, 90, kNoCell, 61, 240, 8, 3, 4, 2},
    {PlayerColour::Red, 0, 840, 1, 30, kNoCell, 1, 1800, 2, 13, 5, 4},
    {PlayerColour::Green, 840, 840, 31, 60, 0, 31, 3000, 9, 14, 6, 5},
    {PlayerColour::Yellow, 0, 0, 91, 120, kNoCell, 91, 4200, 10, 15, 7, 6},
}};

constexpr const PlayerColourRow& playerColourRow(PlayerColour colour) {
    return PlayerColourTable[static_cast<std::size_t>(colour)];
}

struct RingRow {
    int ringPosition;
    int square;
    int left;
    int top;
    SquarePicture picture;
    int red;
    int green;
    int blue;
    int yellow;
};

using SP = SquarePicture;
inline constexpr std::array<RingRow, kSquareCount> RingTable{{
    {0, 0, 3840, 8760, SP::Start, 1, 31, 61, 91},
    {1, 1, 5040, 8760, SP::Pears, 2, 32, 62, 94},
    {2, 2, 6240, 8760, SP::Apples, 3, 33, 63, 95},
    {3, 3, 7440, 8760, SP::Lemons, 4, 0, 64, 96},
    {4, 4, 8640, 8760, SP::Peaches, 5, 34, 65, 97},
    {5, 5, 9840, 8760, SP::Grapes, 6, 35, 66, 92},
    {6, 6, 11040, 8760, SP::Limes, 7, 36, 67, 93},
    {7, 7, 12240, 8760, SP::Oranges, 8, 37, 68, 98},
    {8, 9, 13440, 8760, SP::Pears, 10, 39, 70, 100},
    {9, 10, 13440, 7560, SP::Apples, 11, 40, 86, 101},
    {10, 11, 13440, 6360, SP::Lemons, 12, 41, 90, 102},
    {11, 12, 13440, 5160, SP::Peaches, 13, 42, 87, 103},
    {12, 13, 13440, 3960, SP::Grapes, 14, 43, 88, 104},
    {13, 14, 13440, 2760, SP::Limes, 15, 44, 89, 105},
    {14, 15, 13440, 1560, SP::Oranges, 16, 45, 71, 106},
    {15, 8, 13440, 360, SP::Rest, 9, 38, 69, 99},
    {16, 16, 12240, 360, SP::Pears, 17, 46, 72, 120},
    {17, 17, 11040, 360, SP::Apples, 18, 47, 73, 107},
    {18, 18, 9840, 360, SP::Lemons, 19, 48, 74, 108},
    {19, 19, 8640, 360, SP::Peaches, 20, 49, 75, 109},
    {20, 20, 7440, 360, SP::Grapes, 30, 50, 76, 118},
    {21, 21, 6240, 360, SP::Limes, 21, 51, 77, 110},
    {22, 22, 5040, 360, SP::Oranges, 22, 52, 78, 111},
    {23, 23, 3840, 360, SP::Pears, 23, 53, 79, 112},
    {24, 24, 3840, 1560, SP::Apples, 24, 54, 80, 113},
    {25, 26, 3840, 2760, SP::Lemons, 25, 55, 81, 114},
    {26, 25, 3840, 3960, SP::Peaches, 26, 56, 82, 119},
    {27, 27, 3840, 5160, SP::Grapes, 27, 57, 83, 115},
    {28, 28, 3840, 6360, SP::Limes, 28, 58, 84, 116},
    {29, 29, 3840, 7560, SP::Oranges, 29, 59, 85, 117},
}};

constexpr int laneCellOf(const RingRow& row, PlayerColour colour) {
    switch (colour) {
    case PlayerColour::Blue:
        return row.blue;
    case PlayerColour::Red:
        return row.red;
    case PlayerColour::Green:
        return row.green;
    case PlayerColour::Yellow:
        break;
    }
    return row.yellow;
}

// The ring row whose Square has this `Picture1` index.
constexpr const RingRow& ringRowOfSquare(int square) {
    for (const RingRow& row : RingTable) {
        if (row.square == square)
            return row;
    }
    return RingTable.front();
}

struct TwipsPlace {
    int left;
    int top;
};

// LaneCell 74 sits this far from its Square's left instead of its colour's offset.
struct CellLeftException {
    int cell;
    int offsetLeft;
};
inline constexpr CellLeftException kCell74{74, 720};

struct HiddenCell {
    int cell;
    TwipsPlace place;
};
inline constexpr std::array<HiddenCell, 6> HiddenCells{{
    {60, {1080, 6960}},
    {121, {2040, 8280}},
    {122, {1080, 7440}},
    {123, {720, 7440}},
    {124, {1080, 7800}},
    {125, {720, 7800}},
}};

constexpr bool isHiddenCell(int cell) {
    for (const HiddenCell& hidden : HiddenCells) {
        if (hidden.cell == cell)
            return true;
    }
    return false;
}

// Each visible LaneCell at its colour's corner of its Square; the hidden cells at their
// own places off the ring.
constexpr std::array<TwipsPlace, kLaneCellCount> laneCellPlaces() {
    std::array<TwipsPlace, kLaneCellCount> places{};
    for (const RingRow& row : RingTable) {
        for (const PlayerColourRow& colour : PlayerColourTable) {
            const int cell = laneCellOf(row, colour.colour);
            const int offsetLeft = cell == kCell74.cell ? kCell74.offsetLeft : colour.offsetLeft;
            places[static_cast<std::size_t>(cell)] = {row.left + offsetLeft,
                                                      row.top + colour.offsetTop};
        }
    }
    for (const HiddenCell& hidden : HiddenCells)
        places[static_cast<std::size_t>(hidden.cell)] = hidden.place;
    return places;
}
inline constexpr std::array<TwipsPlace, kLaneCellCount> LaneCellPlaces = laneCellPlaces();

// Cell 0 at creation, before the first lay-out makes it green.
inline constexpr const char* kCell0CreationPicture = ":/pictures/cell0-yellow.bmp";
inline constexpr const char* kCell0CreationTag = "yw.bmp";

// The lanes in the order in which the lay-out sets them; a lane's tag is the file name of
// its empty picture.
struct LaneRow {
    PlayerColour colour;
    int first;
    int last;
    int thenCell;
    const char* tag;
    const char* pieceFile;
    int startCell;
};

inline constexpr std::array<LaneRow, kPlayerColourCount> LaneTable{{
    {PlayerColour::Red, 1, 30, kNoCell, "rw.bmp", "vred.bmp", 1},
    {PlayerColour::Green, 31, 60, 0, "gw.bmp", "vgreen.bmp", 31},
    {PlayerColour::Blue, 61, 90, kNoCell, "bw.bmp", "vblue.bmp", 61},
    {PlayerColour::Yellow, 91, 120, kNoCell, "yw.bmp", "vyellow.bmp", 91},
}};

// The lane whose tag is exactly this text, or nullptr for a text that is no lane tag.
const LaneRow* laneOfTag(const QString& tag);

struct CheckListRow {
    Item item;
    int top;
    std::array<int, kPlayerColourCount> boxes; // `Check1` indices: blue, red, green, yellow
};

inline constexpr std::array<CheckListRow, kItemCount> CheckListTable{{
    {Item::Apples, 600, {1, 10, 16, 22}},
    {Item::Grapes, 960, {2, 9, 15, 21}},
    {Item::Lemons, 1320, {3, 8, 14, 20}},
    {Item::Limes, 1680, {4, 7, 13, 19}},
    {Item::Oranges, 2040, {5, 6, 12, 18}},
    {Item::Peaches, 2400, {0, 11, 17, 23}},
    {Item::Pears, 2760, {24, 25, 26, 27}},
}};

inline constexpr int kCheckBoxWidth = 1095;
inline constexpr int kCheckBoxHeight = 255;

struct CheckBoxWidth {
    int box;
    int width;
};
inline constexpr std::array<CheckBoxWidth, 6> CheckBoxWidthExceptions{{
    {1, 1215},
    {22, 1215},
    {10, 975},
    {15, 975},
    {21, 975},
    {26, 1935},
}};

constexpr int checkBoxWidth(int box) {
    for (const CheckBoxWidth& exception : CheckBoxWidthExceptions) {
        if (exception.box == box)
            return exception.width;
    }
    return kCheckBoxWidth;
}

struct CheckBoxPlace {
    Item item;
    int left;
    int top;
    int width;
};

// A check box's row, place and width inside the check-list frame, by its `Check1` index.
constexpr CheckBoxPlace checkBoxPlace(int box) {
    for (const CheckListRow& row : CheckListTable) {
        for (std::size_t column = 0; column < row.boxes.size(); ++column) {
            if (row.boxes[column] == box)
                return {row.item, PlayerColourTable[column].checkListLeft, row.top,
                        checkBoxWidth(box)};
        }
    }
    return {Item::Apples, 0, 0, 0};
}
