/*
 * Builds the playing board window from the fixed tables in BoardTables.h and runs its buttons,
 * menu and lane drags. The constructor creates every control in twips through small table-driven
 * helpers and stores each one in the numbered member its control number names. It then sets the
 * tab order and wires each click or menu trigger through EventGuard::run. Form_Load and the Start
 * button both call LayOutBoard, which resets lane pictures, tags and check boxes. The spinner, win
 * counters and drags read and write only the controls' own text, tags and pictures.
 */
#include "board/Form1.h"

#include "board/GroupFrame.h"
#include "board/LaneCell.h"
#include "board/PictureBox.h"
#include "board/PictureScope.h"
#include "board/ScoreCount.h"
#include "board/Spinner.h"
#include "info/frmHelp1.h"
#include "platform/Clock.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/Pictures.h"
#include "platform/Platform.h"
#include "platform/RandomSource.h"
#include "platform/Sound.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

// Colours as 0x00BBGGRR values, turned into colours by WindowStyle::bgr, so blue is the high byte
// and red the low one.
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kBlue = 0x00FF0000;
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kGreen = 0x0000FF00;
constexpr quint32 kYellow = 0x0000FFFF;
constexpr quint32 kLightYellow = 0x00C0FFFF;
constexpr quint32 kLightCyan = 0x00FFFFC0;
constexpr quint32 kAqua = 0x00FFFF80;

constexpr int kWindowBackground = 5;
constexpr int kWindowText = 8;
constexpr int kHighlightedText = 14;
constexpr int kButtonFace = 15;

constexpr qreal kSmallPoints = 8.25;
constexpr qreal kFramePoints = 9.75;
constexpr qreal kButtonPoints = 12;
constexpr qreal kSpinnerPoints = 24;

// Window geometry in twips, set in the constructor alongside the maximised placement.
constexpr int kRestoredLeft = 165;
constexpr int kRestoredTop = 555;
constexpr int kRestoredWidth = 14250;
constexpr int kRestoredHeight = 8490;

// A Square's side in pixels, which only the Start button's lay-out applies to the Squares.
constexpr int kSquarePixels = Twips::toPixels(kSquareSize);

// A text colour: the control's default, a 0x00BBGGRR value or a system colour index.
struct Ink {
    enum class Kind { Default, Bgr, System };
    Kind kind;
    quint32 value;
};
constexpr Ink kDefaultInk{Ink::Kind::Default, 0};
constexpr Ink bgrInk(quint32 value) {
    return {Ink::Kind::Bgr, value};
}
constexpr Ink systemInk(int index) {
    return {Ink::Kind::System, static_cast<quint32>(index)};
}

enum class Align { Left, Centre };

struct LabelRow {
    int number;
    const char* caption;
    int left;
    int top;
    int width;
    int height;
    quint32 back;
    Ink ink;
    qreal points; // 0: the window's font
    Align align;
};

// The check-list headers, inside `Frame1`.
constexpr std::array<LabelRow, 4> kCheckListHeaders{{
    {8, "Blue", 360, 240, 735, 255, kBlue, bgrInk(kWhite), kSmallPoints, Align::Centre},
    {2, "     Red  ", 1680, 240, 855, 255, kRed, bgrInk(kWhite), kSmallPoints, Align::Centre},
    {9, "Green", 3120, 240, 735, 255, kGreen, bgrInk(kBlack), kSmallPoints, Align::Centre},
    {10, "Yellow", 4440, 240, 615, 255, kYellow, bgrInk(kBlack), kSmallPoints, Align::Centre},
}};

// The score board's headers and counters, inside `Frame2`.
constexpr std::array<LabelRow, 8> kScoreLabels{{
    {3, "Blue  ", 240, 480, 735, 255, kBlue, systemInk(kHighlightedText), kSmallPoints,
     Align::Centre},
    {13, "Red", 1080, 480, 615, 255, kRed, bgrInk(kWhite), kSmallPoints, Align::Centre},
    {14, "Green", 1800, 480, 615, 255, kGreen, kDefaultInk, kSmallPoints, Align::Centre},
    {15, "Yellow", 2520, 480, 735, 255, kYellow, kDefaultInk, kSmallPoints, Align::Centre},
    {4, "0", 360, 960, 495, 375, kLightCyan, bgrInk(kBlack), kSmallPoints, Align::Centre},
    {5, "0", 1080, 960, 495, 375, kLightCyan, bgrInk(kBlack), kSmallPoints, Align::Centre},
    {6, "0", 1920, 960, 375, 255, kLightCyan, bgrInk(kBlack), kSmallPoints, Align::Centre},
    {7, "0", 2640, 960, 615, 375, kLightCyan, kDefaultInk, kSmallPoints, Align::Centre},
}};

// The spinner display over its two backdrop panels, back to front, on the window.
constexpr std::array<LabelRow, 3> kSpinnerLabels{{
    {12, "", 7920, 6840, 3135, 1575, kAqua, kDefaultInk, 0, Align::Left},
    {11, "", 8040, 6960, 2895, 1335, kLightYellow, kDefaultInk, 0, Align::Left},
    {1, "0", 9240, 7080, 495, 615, kLightYellow, kDefaultInk, kSpinnerPoints, Align::Left},
}};

struct ButtonRow {
    int number;
    const char* caption;
    int left;
    int top;
    int width;
    int height;
    qreal points;
};

// The "Win" buttons, inside `Frame2`.
constexpr std::array<ButtonRow, 4> kWinButtons{{
    {2, "Win", 120, 1560, 735, 375, kSmallPoints},
    {4, "Win", 960, 1560, 735, 375, kSmallPoints},
    {5, "Win", 1800, 1560, 735, 375, kSmallPoints},
    {6, "Win", 2640, 1560, 735, 375, kSmallPoints},
}};
constexpr ButtonRow kResetScores{7, "Reset Scores", 720, 6120, 1935, 615, kFramePoints};
constexpr ButtonRow kStart{3, "Start", 8520, 2040, 1695, 615, kButtonPoints};
constexpr ButtonRow kSpin{1, "Spin", 8760, 7680, 1455, 495, kButtonPoints};

struct FrameRow {
    const char* caption;
    int left;
    int top;
    int width;
    int height;
    quint32 back;
};
constexpr FrameRow kCheckListFrame{"Gleanery List", 6720, 3120, 5535, 3375, kLightYellow};
constexpr FrameRow kScoreFrame{"Score Board", 0, 3000, 3615, 2535, kLightCyan};

QFont boardFont(qreal points) {
    return WindowStyle::font(WindowStyle::kSansSerif, points, true);
}

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// A zero point size keeps the inherited font, and a Default ink leaves the foreground untouched,
// so only Bgr and System inks set a text colour.
Label* makeLabel(QWidget* parent, const LabelRow& row) {
    auto* label =
        new Label(parent, Twips::rect(row.left, row.top, row.width, row.height), text(row.caption));
    if (row.points > 0)
        label->setFont(boardFont(row.points));
    label->setAlignment(row.align == Align::Centre ? (Qt::AlignHCenter | Qt::AlignTop)
                                                   : (Qt::AlignLeft | Qt::AlignTop));
    WindowStyle::setBackground(label, WindowStyle::bgr(row.back));
    if (row.ink.kind == Ink::Kind::Bgr)
        WindowStyle::setForeground(label, WindowStyle::bgr(row.ink.value));
    else if (row.ink.kind == Ink::Kind::System)
        WindowStyle::setForeground(label,
                                   WindowStyle::systemColour(static_cast<int>(row.ink.value)));
    return label;
}

QPushButton* makeButton(QWidget* parent, const ButtonRow& row) {
    auto* button = new QPushButton(text(row.caption), parent);
    button->setGeometry(Twips::rect(row.left, row.top, row.width, row.height));
    button->setFont(boardFont(row.points));
    // With auto-default and default both off, no board button becomes the one that Enter presses.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QGroupBox* makeFrame(QWidget* parent, const FrameRow& row) {
    // The GroupFrame is returned as a plain QGroupBox, the type that Frame1 and Frame2 hold.
    auto* frame = new GroupFrame(text(row.caption), parent);
    frame->setGeometry(Twips::rect(row.left, row.top, row.width, row.height));
    frame->setFont(boardFont(kFramePoints));
    WindowStyle::setBackground(frame, WindowStyle::bgr(row.back));
    return frame;
}

// True only for cells 1, 31, 61 and 91, the startCell values of the four colour rows.
bool isStartCell(int cell) {
    for (const PlayerColourRow& colour : PlayerColourTable) {
        if (colour.startCell == cell)
            return true;
    }
    return false;
}

// The Start square and the start cells begin flat in the window colours; every other box
// begins three-dimensional in the picture-box colours.
void setCreationLook(PictureBox* box, bool startBox) {
    box->setFlat(startBox);
    WindowStyle::setBackground(
        box, WindowStyle::systemColour(startBox ? kWindowBackground : kButtonFace));
    if (startBox)
        WindowStyle::setForeground(box, WindowStyle::systemColour(kWindowText));
}

// Shows a program file's picture in the box, read once in the scope of the lay-out or move;
// no more of the picture is decoded than the box shows.
void showFilePicture(PictureScope& pictures, PictureBox* box, const char* fileName) {
    box->setPicture(pictures.load(QLatin1StringView(fileName), box->contentsRect().size()));
}

} // namespace

// The build calls must run before setFocusOrder and connectHandlers, and the two actions must
// exist before connectHandlers, because those steps read the members the earlier steps fill.
// m_dragIdentity is a fresh random UUID for each window.
Form1::Form1()
    : FormWindow(Placement::Maximised)
    , m_dragIdentity(QUuid::createUuid()) {
    setWindowTitle(QStringLiteral("Playing Board"));
    setGeometry(Twips::rect(kRestoredLeft, kRestoredTop, kRestoredWidth, kRestoredHeight));
    setFont(boardFont(kSmallPoints));
    WindowStyle::setBackground(this, WindowStyle::bgr(kWhite));

    // Created back to front: the lane cells over the Squares, the spinner's display and
    // button over its panels.
    buildSquares();
    buildLaneCells();
    buildCheckLists();
    buildScoreBoard();
    buildSpinnerAndStart();

    mnuDir = new QAction(QStringLiteral("Directions"), this);
    mnuExit = new QAction(QStringLiteral("Exit"), this);

    setFocusOrder();
    connectHandlers();
}

void Form1::buildSquares() {
    // Loops by Picture1 index and looks up the ring row holding that Square, because ring order
    // and index differ: ring position 8 holds Square 9 and position 15 holds Square 8. Only Square
    // 0, the front row's Square, starts flat.
    for (int i = 0; i < kSquareCount; ++i) {
        const RingRow& row = ringRowOfSquare(i);
        auto* square =
            new PictureBox(this, Twips::rect(row.left, row.top, kSquareSize, kSquareSize));
        square->setFocusPolicy(Qt::StrongFocus);
        setCreationLook(square, i == RingTable.front().square);
        // Square pictures load straight from the resource at creation, outside any PictureScope.
        square->setPicture(QImage(text(squarePictureRow(row.picture).resource)));
        Picture1[static_cast<std::size_t>(i)] = square;
    }
}

void Form1::buildLaneCells() {
    for (int i = 0; i < kLaneCellCount; ++i) {
        // LaneCellPlaces is computed at compile time, so each cell's place is a plain array
        // lookup.
        const TwipsPlace& place = LaneCellPlaces[static_cast<std::size_t>(i)];
        auto* cell =
            new LaneCell(this, i, Twips::rect(place.left, place.top, kLaneCellSize, kLaneCellSize));
        cell->setFocusPolicy(Qt::StrongFocus);
        setCreationLook(cell, isStartCell(i));
        // Cells 60 and 121 to 125 are created but hidden.
        cell->setVisible(!isHiddenCell(i));
        Picture2[static_cast<std::size_t>(i)] = cell;
    }
    // Cell 0 starts with the yellow picture and yellow lane tag. LayOutBoard later gives it
    // green's picture and tag, because cell 0 is green's thenCell.
    Picture2[0]->setPicture(QImage(text(kCell0CreationPicture)));
    Picture2[0]->setTag(text(kCell0CreationTag));
}

void Form1::buildCheckLists() {
    Frame1 = makeFrame(this, kCheckListFrame);
    for (const LabelRow& row : kCheckListHeaders)
        label(row.number) = makeLabel(Frame1, row);
    for (int i = 0; i < kCheckBoxCount; ++i) {
        // Maps the Check1 index to its item row and colour column. Box 0, for example, lands in
        // the Peaches row at top 2400, in blue's column at left 240, with the default width 1095.
        const CheckBoxPlace place = checkBoxPlace(i);
        auto* box = new QCheckBox(text(ItemNames[static_cast<std::size_t>(place.item)]), Frame1);
        box->setGeometry(Twips::rect(place.left, place.top, place.width, kCheckBoxHeight));
        box->setFont(boardFont(kSmallPoints));
        WindowStyle::setBackground(box, WindowStyle::bgr(kLightYellow));
        // Buttons fill with their button colour unless told to use the window colour.
        box->setBackgroundRole(QPalette::Window);
        Check1[static_cast<std::size_t>(i)] = box;
    }
}

void Form1::buildScoreBoard() {
    Frame2 = makeFrame(this, kScoreFrame);
    for (const LabelRow& row : kScoreLabels)
        label(row.number) = makeLabel(Frame2, row);
    for (const ButtonRow& row : kWinButtons)
        command(row.number) = makeButton(Frame2, row);
    // Reset Scores is parented to the window, unlike the Win buttons in Frame2.
    command(kResetScores.number) = makeButton(this, kResetScores);
}

void Form1::buildSpinnerAndStart() {
    command(kStart.number) = makeButton(this, kStart);
    for (const LabelRow& row : kSpinnerLabels)
        label(row.number) = makeLabel(this, row);
    // Spin is created after the spinner labels, so it stacks above them.
    command(kSpin.number) = makeButton(this, kSpin);
}

void Form1::setFocusOrder() {
    QList<QWidget*> order;
    auto squares = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            order << Picture1[static_cast<std::size_t>(i)];
    };
    auto boxes = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            order << Check1[static_cast<std::size_t>(i)];
    };
    // The order interleaves Squares, check boxes and buttons. Square 28 comes after all the
    // buttons, and the lane cells come last, in index order.
    squares(0, 0);
    boxes(0, 4);
    order << Command1;
    boxes(5, 23);
    squares(1, 27);
    squares(29, 29);
    order << Command3;
    boxes(24, 27);
    order << Command2 << Command4 << Command5 << Command6 << Command7;
    squares(28, 28);
    for (LaneCell* cell : Picture2)
        order << cell;
    // Each setTabOrder call links one neighbouring pair, so the chain follows the list exactly.
    // Focus then starts on Square 0.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    Picture1[0]->setFocus();
}

void Form1::connectHandlers() {
    // The handler is called through a member-function pointer inside EventGuard::run, so one
    // lambda serves every button.
    auto onClick = [this](QPushButton* button, void (Form1::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { EventGuard::run([this, handler] { (this->*handler)(); }); });
    };
    onClick(Command3, &Form1::Command3_Click);
    onClick(Command1, &Form1::Command1_Click);
    onClick(Command2, &Form1::Command2_Click);
    onClick(Command4, &Form1::Command4_Click);
    onClick(Command5, &Form1::Command5_Click);
    onClick(Command6, &Form1::Command6_Click);
    onClick(Command7, &Form1::Command7_Click);
    auto onTrigger = [this](QAction* action, void (Form1::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { EventGuard::run([this, handler] { (this->*handler)(); }); });
    };
    onTrigger(mnuDir, &Form1::mnuDir_Click);
    onTrigger(mnuExit, &Form1::mnuExit_Click);
}

Label*& Form1::label(int number) {
    // Maps a control number to its LabelN member. Slot 0 is null, and at() throws
    // std::out_of_range for numbers above 15. Returning a reference lets the build steps assign
    // the member.
    static constexpr std::array<Label * Form1::*, 16> kLabels{
        nullptr,         &Form1::Label1,  &Form1::Label2,  &Form1::Label3,
        &Form1::Label4,  &Form1::Label5,  &Form1::Label6,  &Form1::Label7,
        &Form1::Label8,  &Form1::Label9,  &Form1::Label10, &Form1::Label11,
        &Form1::Label12, &Form1::Label13, &Form1::Label14, &Form1::Label15};
    return this->*kLabels.at(static_cast<std::size_t>(number));
}

QPushButton*& Form1::command(int number) {
    // The same mapping for the CommandN members, numbers 1 to 7.
    static constexpr std::array<QPushButton * Form1::*, 8> kCommands{
        nullptr,          &Form1::Command1, &Form1::Command2, &Form1::Command3,
        &Form1::Command4, &Form1::Command5, &Form1::Command6, &Form1::Command7};
    return this->*kCommands.at(static_cast<std::size_t>(number));
}

QList<QAction*> Form1::menuActions() const {
    return {mnuDir, mnuExit};
}

void Form1::Form_Load() {
    // The first lay-out leaves the Squares at their created size.
    LayOutBoard(false);
}

void Form1::LayOutBoard(bool squareSizeStep) {
    for (PictureBox* square : Picture1) {
        square->setFlat(true);
        // Width and height are set in two separate resizes, each keeping the other dimension as it
        // is.
        if (squareSizeStep) {
            square->resize(kSquarePixels, square->height());
            square->resize(square->width(), kSquarePixels);
        }
    }
    // One PictureScope serves the whole lay-out, so each file is read once although 121 cells
    // share the lane pictures.
    PictureScope pictures;
    auto cellStep = [this, &pictures](int cell, const char* tag, const QString& tagText) {
        LaneCell* laneCell = Picture2[static_cast<std::size_t>(cell)];
        showFilePicture(pictures, laneCell, tag);
        laneCell->setTag(tagText);
        laneCell->setFlat(true);
    };
    // Lanes run in LaneTable order: red, green, blue, yellow. Each cell gets its lane's empty
    // picture and tag; red, for example, sets cells 1 to 30 to rw.bmp. Green also covers cell 0,
    // replacing its creation yellow tag.
    for (const LaneRow& lane : LaneTable) {
        const QString tagText = text(lane.tag);
        for (int cell = lane.first; cell <= lane.last; ++cell)
            cellStep(cell, lane.tag, tagText);
        if (lane.thenCell != kNoCell)
            cellStep(lane.thenCell, lane.tag, tagText);
    }
    // Pieces go on the start cells only after every lane pass, or the empty pictures would
    // overwrite them. The tag stays the lane's, so a piece can still be dragged within its lane.
    for (const LaneRow& lane : LaneTable)
        showFilePicture(pictures, Picture2[static_cast<std::size_t>(lane.startCell)],
                        lane.pieceFile);
    for (QCheckBox* box : Check1)
        box->setChecked(false);
}

void Form1::Command3_Click() {
    LayOutBoard(true);
}

void Form1::Command1_Click() {
    // The number of draws comes from the time of day, and only the last SpinValue is shown. With
    // zero draws the caption is SpinCaption(0).
    const int draws = SpinDrawCount(Platform::clock().timeOfDay());
    float value = 0;
    for (int pass = 0; pass < draws; ++pass)
        value = SpinValue(Platform::random().next());
    Label1->setText(SpinCaption(value));
    Platform::sound().beep();
}

void Form1::countWin(Label* counter) {
    // The counter's text is both input and output; CountAfterWin derives the new text from the
    // old.
    counter->setText(CountAfterWin(counter->text()));
}

void Form1::Command2_Click() {
    // Blue's scoreCounter is 4, so this updates Label4; red, green and yellow use Label5, Label6
    // and Label7.
    countWin(label(playerColourRow(PlayerColour::Blue).scoreCounter));
}

void Form1::Command4_Click() {
    countWin(label(playerColourRow(PlayerColour::Red).scoreCounter));
}

void Form1::Command5_Click() {
    countWin(label(playerColourRow(PlayerColour::Green).scoreCounter));
}

void Form1::Command6_Click() {
    countWin(label(playerColourRow(PlayerColour::Yellow).scoreCounter));
}

void Form1::Command7_Click() {
    // Sets each colour's counter label, Label4 to Label7, to CountText(0).
    for (const PlayerColourRow& colour : PlayerColourTable)
        label(colour.scoreCounter)->setText(CountText(0));
}

void Form1::Picture2_DragDrop(int sourceIndex, int targetIndex) {
    // Indices outside 0 to 125 end the drop before any array access.
    if (sourceIndex < 0 || sourceIndex >= kLaneCellCount || targetIndex < 0 ||
        targetIndex >= kLaneCellCount)
        return;
    LaneCell* source = Picture2[static_cast<std::size_t>(sourceIndex)];
    LaneCell* target = Picture2[static_cast<std::size_t>(targetIndex)];
    const QString sourceTag = source->tag();
    // Dropping a cell on itself changes nothing.
    if (targetIndex == sourceIndex)
        return;
    // Both cells must carry the same tag, which keeps a move inside one lane. The tags themselves
    // are never changed here.
    if (sourceTag != target->tag())
        return;
    // A tag that names no lane ends the drop with both pictures unchanged.
    const LaneRow* lane = laneOfTag(sourceTag);
    if (!lane)
        return;
    PictureScope pictures;
    // The target shows the lane's piece, and the source shows the empty picture, whose file name
    // is the lane tag.
    showFilePicture(pictures, target, lane->pieceFile);
    showFilePicture(pictures, source, lane->tag);
}

void Form1::mnuDir_Click() {
    // Opens the frmHelp1 window through Forms::load.
    Forms::load<frmHelp1>();
}

void Form1::mnuExit_Click() {
    // Unloads this board window through Forms::unload.
    Forms::unload<Form1>();
}
