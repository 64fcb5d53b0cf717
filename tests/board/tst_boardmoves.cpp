/*
 * Tests moving pieces on the board by drag and drop, through three routes: direct calls to
 * Picture2_DragDrop with source and target cell indices, drag enter, move and drop events built
 * from a LaneDrag payload, and real presses on the shown frame that start drags. Each test opens a
 * board through OpenedBoard, which binds the fake platform, the program folder and the board. It
 * then clears the fake's record of loaded pictures, so only the loads a move causes are compared.
 * sendDrop replays the event sequence, and cellState snapshots the board to prove a refused drop
 * changed nothing. DragRecorder captures drags that real presses start. A failed picture load is
 * checked through the fake session's exit status and its message texts.
 */
#include "BoardTestSupport.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/ProgramFolder.h"

#include "board/Form1.h"
#include "board/LaneCell.h"
#include "board/LaneDrag.h"
#include "board/PictureBox.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QAction>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

using Drop = QPair<int, int>; // source, target

// Casts the index to std::size_t for Picture2, so a negative index must not reach here;
// ignoredDrops sends its -1 target to Picture1[0] instead.
LaneCell* cell(Form1* board, int index) {
    return board->Picture2[static_cast<std::size_t>(index)];
}

// Whether the target widget accepted each of the three events in turn.
struct DropResult {
    bool entered = false;
    bool moved = false;
    bool dropped = false;
};

// Sends what the toolkit sends while a drag passes over a widget and is released there.
DropResult sendDrop(QWidget* target, const QMimeData* data, const QPoint& at) {
    // sendEvent delivers each event synchronously, so the widget's handler has already run when
    // its acceptance is read. The move and drop are sent even when the enter was ignored, so a
    // test can check that a refused enter also means a refused drop.
    DropResult result;
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    result.entered = enter.isAccepted();
    QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    result.moved = move.isAccepted();
    QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    result.dropped = drop.isAccepted();
    return result;
}

// Every cell's picture and tag, to tell that nothing on the board changed.
QList<QPair<QImage, QString>> cellState(Form1* board) {
    // Pairs are kept in Picture2 order, so comparing two snapshots with == catches any change of a
    // picture or a tag in any cell.
    QList<QPair<QImage, QString>> state;
    for (const LaneCell* laneCell : board->Picture2)
        state << qMakePair(laneCell->picture(), laneCell->tag());
    return state;
}

// Records every drag that starts in the program, with its source and a copy of its payload.
// Under the offscreen platform a drag ends as soon as it starts and the toolkit deletes its
// object later; the recorder reads the drag as that deletion reaches it.
class DragRecorder : public QObject {
public:
    // The payload is a separate copy held by shared_ptr, because the drag and its own mime data
    // are deleted once the deferred deletion is processed.
    struct Started {
        QObject* source;
        Qt::DropActions actions;
        std::shared_ptr<QMimeData> payload;
    };

    // Installed on the application, so the filter sees events for every object, including QDrag
    // objects the test never holds. The destructor removes it so later tests are not affected.
    DragRecorder() { QCoreApplication::instance()->installEventFilter(this); }
    ~DragRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }

    // The drags started since the last call; any drag still pending is read first.
    QList<Started> take() {
        // Processing the pending deletions first lets any drag still queued for deletion pass
        // through eventFilter before the list is handed out.
        flushDeletes();
        // std::exchange hands back the recorded list and leaves it empty, so each take returns
        // only the drags since the previous one.
        return std::exchange(m_started, {});
    }

protected:
    // Returns false in every case, so the deletion still goes ahead. The drag's source, actions
    // and every format's bytes are read here, while the object is still alive.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::DeferredDelete)
            return false;
        if (auto* drag = qobject_cast<QDrag*>(watched)) {
            auto payload = std::make_shared<QMimeData>();
            if (const QMimeData* data = drag->mimeData()) {
                for (const QString& format : data->formats())
                    payload->setData(format, data->data(format));
            }
            m_started << Started{drag->source(), drag->supportedActions(), payload};
        }
        return false;
    }

private:
    QList<Started> m_started;
};

// A press of the button where the frame shows the given point of a widget, as the
// pointer delivers it.
void pressAt(const QWidget* widget, const QPoint& point, Qt::MouseButton button) {
    // The press goes to the frame's window at the point mapped into frame coordinates. The
    // toolkit's own hit testing then picks whatever widget lies there, which lets
    // pressesThatStartNoDrag aim at places such as where hidden cell 60 lies. The frame must be
    // shown and large enough first (see showWholeBoard).
    QWidget* frame = Forms::frame();
    QTest::mousePress(frame->windowHandle(), button, {}, widget->mapTo(frame, point));
}

// The matching release, routed the same way through the frame's window.
void releaseAt(const QWidget* widget, const QPoint& point, Qt::MouseButton button) {
    QWidget* frame = Forms::frame();
    QTest::mouseRelease(frame->windowHandle(), button, {}, widget->mapTo(frame, point));
}

// The frame large enough to show the whole board, so that every cell can be pressed.
bool showWholeBoard(Form1* board) {
    // Shows the frame and resizes it to 1400 by 1000. It processes pending events so the show and
    // resize take effect, then waits for exposure. It returns false if the window is never exposed
    // or if Picture1[9]'s geometry falls outside the board's rect, so callers fail before pressing
    // points that lie off screen.
    Forms::frame()->showNormal();
    Forms::frame()->resize(1400, 1000);
    QCoreApplication::processEvents();
    return QTest::qWaitForWindowExposed(Forms::frame()) &&
           board->rect().contains(board->Picture1[9]->geometry());
}

} // namespace

// QTest runs each private slot as a test. An xxx_data slot supplies the rows that its matching
// test runs once per row.
class tst_BoardMoves : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void moves_data();
    void moves();
    void movesAfterStart();
    void aMoveShowsPicturesReplacedSinceTheLastOne();
    void realDropEvents_data();
    void realDropEvents();
    void ignoredDrops_data();
    void ignoredDrops();
    void dropFromAnEarlierBoardIsIgnored();
    void pressOnACellChangesNothing();
    void aPressStartsADragOfThePressedCell();
    void aDragStartedByAPressMovesThatCell_data();
    void aDragStartedByAPressMovesThatCell();
    void pressesThatStartNoDrag_data();
    void pressesThatStartNoDrag();
    void missingPieceAtMove_data();
    void missingPieceAtMove();
    void missingEmptyPictureAfterTheTarget();
};

// Runs once before any test.
void tst_BoardMoves::initTestCase() {
    WindowStyle::installFontSubstitutes();
}

// Each row gives the drops applied in order, the cells expected to show pieces afterwards, and the
// files expected to be read, in order. The board opens with pieces on 1, 31, 61 and 91. For
// example, "piece moved" sends 1 to 30 and leaves 30, 31, 61 and 91. Each accepted drop reads two
// files, the lane's piece picture and then its empty picture. A drop of an empty cell still puts a
// piece on its target ("piece added": 2 to 3 gives 1, 3, 31, 61, 91). Rows with no reads are
// refused: onto itself, across lanes, untagged cells 121 and 122, and yellow or red with cell 0.
void tst_BoardMoves::moves_data() {
    QTest::addColumn<QList<Drop>>("drops");
    QTest::addColumn<QList<int>>("pieces");
    QTest::addColumn<QStringList>("reads");

    QTest::newRow("piece moved") << QList<Drop>{{1, 30}} << QList<int>{30, 31, 61, 91}
                                 << QStringList{"vred.bmp", "rw.bmp"};
    QTest::newRow("piece moved back the ring")
        << QList<Drop>{{61, 85}, {85, 62}} << QList<int>{1, 31, 62, 91}
        << QStringList{"vblue.bmp", "bw.bmp", "vblue.bmp", "bw.bmp"};
    QTest::newRow("piece added") << QList<Drop>{{2, 3}} << QList<int>{1, 3, 31, 61, 91}
                                 << QStringList{"vred.bmp", "rw.bmp"};
    QTest::newRow("empty onto the piece") << QList<Drop>{{95, 91}} << QList<int>{1, 31, 61, 91}
                                          << QStringList{"vyellow.bmp", "yw.bmp"};
    QTest::newRow("piece removed") << QList<Drop>{{2, 3}, {3, 1}} << QList<int>{1, 31, 61, 91}
                                   << QStringList{"vred.bmp", "rw.bmp", "vred.bmp", "rw.bmp"};
    QTest::newRow("drop on self") << QList<Drop>{{1, 1}} << QList<int>{1, 31, 61, 91}
                                  << QStringList{};
    QTest::newRow("across lanes on one Square")
        << QList<Drop>{{1, 31}} << QList<int>{1, 31, 61, 91} << QStringList{};
    QTest::newRow("across lanes") << QList<Drop>{{61, 5}, {119, 90}} << QList<int>{1, 31, 61, 91}
                                  << QStringList{};
    QTest::newRow("green onto cell 0")
        << QList<Drop>{{31, 0}} << QList<int>{0, 1, 61, 91} << QStringList{"vgreen.bmp", "gw.bmp"};
    QTest::newRow("cell 0 onto green") << QList<Drop>{{0, 59}} << QList<int>{1, 31, 59, 61, 91}
                                       << QStringList{"vgreen.bmp", "gw.bmp"};
    QTest::newRow("cell 0 onto its Square's red cell")
        << QList<Drop>{{0, 4}} << QList<int>{1, 31, 61, 91} << QStringList{};
    QTest::newRow("cells without a lane tag")
        << QList<Drop>{{121, 122}} << QList<int>{1, 31, 61, 91} << QStringList{};
    QTest::newRow("yellow onto cell 0")
        << QList<Drop>{{91, 0}} << QList<int>{1, 31, 61, 91} << QStringList{};
}

// Compares more than pieces: the drops must leave every tag unchanged and every cell showing a
// piece or an empty picture, with no message shown.
void tst_BoardMoves::moves() {
    QFETCH(QList<Drop>, drops);
    QFETCH(QList<int>, pieces);
    QFETCH(QStringList, reads);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    // Tags from after opening, compared cell by cell at the end to show moves never retag a cell.
    QList<QString> tags;
    for (const LaneCell* laneCell : board->Picture2)
        tags << laneCell->tag();
    // Cleared after opening, so the comparison covers only the files the drops read.
    fake.pictures.loaded.clear();

    for (const auto& [source, target] : drops)
        board->Picture2_DragDrop(source, target);

    QCOMPARE(cellsShowingPieces(board), pieces);
    // cellsShowingNeither lists cells with neither picture, so an empty list means no cell was
    // left blank.
    QVERIFY(cellsShowingNeither(board).isEmpty());
    QStringList paths;
    // The expected reads are full paths in the program folder, in the order listed in the row.
    for (const QString& name : reads)
        paths << programFile(name);
    QCOMPARE(fake.pictures.loaded, paths);
    for (std::size_t i = 0; i < board->Picture2.size(); ++i)
        QCOMPARE(board->Picture2[i]->tag(), tags.at(qsizetype(i)));
    QVERIFY(fake.messages.texts.isEmpty());
}

// Command3 resets the pieces to where the board opened. The green piece moved to 40 is back on 31
// afterwards, since moving 31 onto 0 yields 0, 1, 61 and 117 with nothing on 40.
void tst_BoardMoves::movesAfterStart() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    board->Picture2_DragDrop(31, 40);
    QTest::mouseClick(board->Command3, Qt::LeftButton);
    board->Picture2_DragDrop(31, 0);
    board->Picture2_DragDrop(91, 117);
    QCOMPARE(cellsShowingPieces(board), (QList<int>{0, 1, 61, 117}));
}

// Overwrites shipped files in the program folder between moves to show that each move reads its
// pictures afresh rather than reusing earlier ones.
void tst_BoardMoves::aMoveShowsPicturesReplacedSinceTheLastOne() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    // Writes a 21 by 21 solid BMP under the shipped name; shows() recognises it by its size and
    // two opposite corner pixels.
    const auto replace = [&folder](const char* name, QRgb colour) {
        QImage picture(21, 21, QImage::Format_RGB32);
        picture.fill(colour);
        return picture.save(folder.filePath(QString::fromLatin1(name)), "BMP");
    };
    const auto shows = [board](int index, QRgb colour) {
        const QImage picture = cell(board, index)->picture();
        return picture.size() == QSize(21, 21) && picture.pixel(0, 0) == colour &&
               picture.pixel(20, 20) == colour;
    };
    const QRgb piece = qRgb(200, 10, 10);
    const QRgb firstEmpty = qRgb(90, 90, 90);
    const QRgb secondEmpty = qRgb(30, 160, 30);
    QVERIFY(replace("vred.bmp", piece));
    QVERIFY(replace("rw.bmp", firstEmpty));
    fake.pictures.loaded.clear();

    board->Picture2_DragDrop(1, 5);
    QVERIFY(shows(5, piece));
    QVERIFY(shows(1, firstEmpty));
    // Cell 2 was not part of the move, so it keeps the shipped picture loaded at opening even
    // though rw.bmp has changed on disk.
    QCOMPARE(cell(board, 2)->picture(), shippedPicture(QStringLiteral("rw.bmp")));
    QCOMPARE(fake.pictures.loaded, (QStringList{programFile(QStringLiteral("vred.bmp")),
                                                programFile(QStringLiteral("rw.bmp"))}));

    // After the second replacement, cell 5 shows the new empty picture while cell 1 keeps the
    // first one. Four reads in total means two per move, with none cached.
    QVERIFY(replace("rw.bmp", secondEmpty));
    board->Picture2_DragDrop(5, 6);
    QVERIFY(shows(6, piece));
    QVERIFY(shows(5, secondEmpty));
    QVERIFY(shows(1, firstEmpty));
    QCOMPARE(fake.pictures.loaded.size(), 4);
    QVERIFY(fake.messages.texts.isEmpty());
}

// The drop points include a cell's centre and both corners, so a drop anywhere on the target cell
// is expected to count.
void tst_BoardMoves::realDropEvents_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("red, centre") << 1 << 12 << QPoint(11, 11) << QList<int>{12, 31, 61, 91};
    QTest::newRow("red, top-left corner") << 1 << 12 << QPoint(0, 0) << QList<int>{12, 31, 61, 91};
    QTest::newRow("blue, bottom-right corner")
        << 61 << 74 << QPoint(22, 22) << QList<int>{1, 31, 74, 91};
    QTest::newRow("green onto cell 0") << 31 << 0 << QPoint(5, 17) << QList<int>{0, 1, 61, 91};
}

// The payload carries this board's dragIdentity and the source index. The unique_ptr keeps
// ownership, because sendDrop only borrows the data. Exactly two loads are expected, one piece
// picture and one empty picture.
void tst_BoardMoves::realDropEvents() {
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QPoint, at);
    QFETCH(QList<int>, pieces);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    fake.pictures.loaded.clear();

    const std::unique_ptr<QMimeData> data(LaneDrag::mimeData(board->dragIdentity(), source));
    const DropResult result = sendDrop(cell(board, target), data.get(), at);

    QVERIFY(result.entered);
    QVERIFY(result.moved);
    QVERIFY(result.dropped);
    QCOMPARE(cellsShowingPieces(board), pieces);
    QCOMPARE(fake.pictures.loaded.size(), 2);
    QVERIFY(fake.messages.texts.isEmpty());
}

// Only "onto another lane" carries a payload the board accepts on enter and drop; the move itself
// is then refused, so the cells still must not change.
void tst_BoardMoves::ignoredDrops_data() {
    QTest::addColumn<QString>("payload");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target"); // -1: Square 0 instead of a cell
    QTest::addColumn<bool>("lands"); // the drop reaches the move, which stops at the tags

    QTest::newRow("another board") << "other board" << 1 << 2 << false;
    QTest::newRow("text from another program") << "text" << 1 << 2 << false;
    QTest::newRow("a file from another program") << "urls" << 1 << 2 << false;
    QTest::newRow("malformed in the lane type") << "malformed" << 1 << 2 << false;
    QTest::newRow("hidden source") << "this board" << 60 << 40 << false;
    QTest::newRow("hidden target") << "this board" << 31 << 60 << false;
    QTest::newRow("hidden cells without a lane") << "this board" << 121 << 122 << false;
    QTest::newRow("onto a Square") << "this board" << 1 << -1 << false;
    QTest::newRow("onto another lane") << "this board" << 1 << 61 << true;
}

// Every row must leave cells, loads, messages and the session untouched, whatever was accepted.
void tst_BoardMoves::ignoredDrops() {
    QFETCH(QString, payload);
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(bool, lands);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    const auto before = cellState(board);
    fake.pictures.loaded.clear();

    std::unique_ptr<QMimeData> data;
    // "this board" and "other board" differ only in identity: the second uses a fresh random UUID
    // that no open board has.
    if (payload == QLatin1String("this board")) {
        data.reset(LaneDrag::mimeData(board->dragIdentity(), source));
    } else if (payload == QLatin1String("other board")) {
        data.reset(LaneDrag::mimeData(QUuid::createUuid(), source));
    } else {
        // The other payloads are plain mime data. The first is text shaped like an identity and an
        // index, the second a file URL to a real picture, and the last the string "1 2 3" under
        // LaneDrag's own mime type.
        data = std::make_unique<QMimeData>();
        if (payload == QLatin1String("text"))
            data->setText(board->dragIdentity().toString() + QStringLiteral(" 1"));
        else if (payload == QLatin1String("urls"))
            data->setUrls({QUrl::fromLocalFile(folder.filePath(QStringLiteral("vred.bmp")))});
        else
            data->setData(QString::fromLatin1(LaneDrag::kMimeType), "1 2 3");
    }
    // A target of -1 drops onto Square Picture1[0] rather than a cell.
    QWidget* widget = target < 0 ? static_cast<QWidget*>(board->Picture1[0]) : cell(board, target);
    const DropResult result = sendDrop(widget, data.get(), QPoint(5, 5));

    QCOMPARE(result.entered, lands);
    QCOMPARE(result.dropped, lands);
    QVERIFY(cellState(board) == before);
    QVERIFY(fake.pictures.loaded.isEmpty());
    QVERIFY(fake.messages.texts.isEmpty());
    QVERIFY(!fake.session.ended);
}

// The payload is built with the first board's identity and then the board is closed. Because board
// is a reference into opened, assigning the reopened board also updates what OpenedBoard holds.
void tst_BoardMoves::dropFromAnEarlierBoardIsIgnored() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    const std::unique_ptr<QMimeData> data(LaneDrag::mimeData(board->dragIdentity(), 1));
    board->mnuExit->trigger();
    // Lets the closed board's pending deletion finish before a new one is opened.
    flushDeletes();

    board = openBoard();
    QVERIFY(board);
    fake.pictures.loaded.clear();
    const DropResult result = sendDrop(cell(board, 2), data.get(), QPoint(5, 5));
    QVERIFY(!result.dropped);
    QCOMPARE(cellsShowingPieces(board), (QList<int>{1, 31, 61, 91}));
    QVERIFY(fake.pictures.loaded.isEmpty());
}

// QTest::mouseClick on the widgets themselves completes no drop, so nothing changes. The Square
// keeps its twips geometry, so a press does not move it.
void tst_BoardMoves::pressOnACellChangesNothing() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    const auto before = cellState(board);
    fake.pictures.loaded.clear();
    QTest::mouseClick(cell(board, 1), Qt::LeftButton);
    QTest::mouseClick(cell(board, 5), Qt::LeftButton);
    QTest::mouseClick(board->Picture1[0], Qt::LeftButton);
    QVERIFY(cellState(board) == before);
    QVERIFY(fake.pictures.loaded.isEmpty());
    QCOMPARE(board->Picture1[0]->geometry(), Twips::rect(3840, 8760, 1200, 1200));
}

// Presses every cell except hidden cell 60. Under the offscreen platform the drag has already
// ended by the time the press returns, so it is read before the release. Each press must start
// exactly one drag: its source is the pressed cell, it allows a move, and its payload decodes,
// with this board's identity, to that cell's index.
void tst_BoardMoves::aPressStartsADragOfThePressedCell() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    QVERIFY(showWholeBoard(board));
    const auto before = cellState(board);
    DragRecorder drags;

    for (int index = 0; index <= 120; ++index) {
        if (index == 60)
            continue;
        const QString name = QStringLiteral("cell %1").arg(index);
        LaneCell* pressed = cell(board, index);
        const QPoint point(3, 19); // anywhere on the cell
        pressAt(pressed, point, Qt::LeftButton);
        const QList<DragRecorder::Started> started = drags.take();
        releaseAt(pressed, point, Qt::LeftButton);
        QVERIFY2(started.size() == 1, qPrintable(name));
        QVERIFY2(started.first().source == pressed, qPrintable(name));
        QVERIFY2(started.first().actions & Qt::MoveAction, qPrintable(name));
        const std::optional<int> carried =
            LaneDrag::sourceIndex(started.first().payload.get(), board->dragIdentity());
        QVERIFY2(carried == index,
                 qPrintable(name + QStringLiteral(" carries %1").arg(carried.value_or(-1))));
    }
    QVERIFY(cellState(board) == before);
    QVERIFY(fake.messages.texts.isEmpty());
}

void tst_BoardMoves::aDragStartedByAPressMovesThatCell_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("red piece") << 1 << 12 << QList<int>{12, 31, 61, 91};
    QTest::newRow("green empty cell onto cell 0") << 45 << 0 << QList<int>{0, 1, 31, 61, 91};
    QTest::newRow("blue cell 74") << 74 << 90 << QList<int>{1, 31, 61, 90, 91};
    QTest::newRow("yellow, last cell") << 120 << 95 << QList<int>{1, 31, 61, 91, 95};
}

// Feeds the payload recorded from the real drag into sendDrop, so the press and the drop are
// tested together. Afterwards the source shows the shipped picture named by its tag.
void tst_BoardMoves::aDragStartedByAPressMovesThatCell() {
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QList<int>, pieces);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    QVERIFY(showWholeBoard(board));
    DragRecorder drags;

    pressAt(cell(board, source), QPoint(11, 11), Qt::LeftButton);
    const QList<DragRecorder::Started> started = drags.take();
    QCOMPARE(started.size(), 1);
    const DropResult result = sendDrop(cell(board, target), started.first().payload.get(), {5, 5});
    releaseAt(cell(board, source), QPoint(11, 11), Qt::LeftButton);

    QVERIFY(result.dropped);
    QCOMPARE(cellsShowingPieces(board), pieces);
    QCOMPARE(cell(board, source)->picture(),
             shippedPicture(cell(board, source)->tag())); // the source shows its lane empty
}

// The "where" strings must match keys of the places map in the test, since QMap::value returns a
// null widget for an unknown key.
void tst_BoardMoves::pressesThatStartNoDrag_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("button");
    QTest::newRow("right button on a cell") << "cell" << int(Qt::RightButton);
    QTest::newRow("middle button on a cell") << "cell" << int(Qt::MiddleButton);
    QTest::newRow("on a Square beside its cells") << "square" << int(Qt::LeftButton);
    QTest::newRow("where hidden cell 60 lies") << "hidden" << int(Qt::LeftButton);
    QTest::newRow("on a check box") << "check box" << int(Qt::LeftButton);
    QTest::newRow("on the spinner display") << "label" << int(Qt::LeftButton);
}

// Each press-and-release must start no drag and show no message.
void tst_BoardMoves::pressesThatStartNoDrag() {
    QFETCH(QString, where);
    QFETCH(int, button);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    QVERIFY(showWholeBoard(board));
    using Place = QPair<QWidget*, QPoint>;
    const QMap<QString, Place> places{
        {"cell", Place(cell(board, 5), QPoint(11, 11))},
        {"square", Place(board->Picture1[5], QPoint(40, 40))},
        {"hidden", Place(cell(board, 60), QPoint(11, 11))},
        {"check box", Place(board->Check1[3], QPoint(5, 8))},
        {"label", Place(board->Label1, QPoint(10, 10))},
    };
    const auto [widget, point] = places.value(where);
    const Qt::MouseButton pressed = Qt::MouseButton(button);
    DragRecorder drags;

    pressAt(widget, point, pressed);
    releaseAt(widget, point, pressed);
    QVERIFY(drags.take().isEmpty());
    QVERIFY(fake.messages.texts.isEmpty());
}

// With vyellow.bmp missing, a move between yellow cells must fail, even empty onto empty. Refused
// moves (onto itself, red, or blue on one Square) read nothing and so do not fail.
void tst_BoardMoves::missingPieceAtMove_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("fails");
    QTest::newRow("yellow move") << 91 << 92 << true;
    QTest::newRow("yellow empty onto empty") << 93 << 120 << true;
    QTest::newRow("yellow onto itself") << 91 << 91 << false;
    QTest::newRow("yellow onto red") << 91 << 1 << false;
    QTest::newRow("yellow onto blue on one Square") << 91 << 61 << false;
}

// The file is removed after opening, so the board opened normally. A failing move ends the session
// with status 1 and one message naming the missing path. The cells stay as they were, because the
// piece picture is the first read.
void tst_BoardMoves::missingPieceAtMove() {
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(bool, fails);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    folder.remove(QStringLiteral("vyellow.bmp"));
    const auto before = cellState(board);
    fake.pictures.loaded.clear();

    const std::unique_ptr<QMimeData> data(LaneDrag::mimeData(board->dragIdentity(), source));
    sendDrop(cell(board, target), data.get(), QPoint(3, 3));

    QCOMPARE(fake.session.ended, fails);
    QVERIFY(cellState(board) == before);
    if (!fails) {
        QVERIFY(fake.messages.texts.isEmpty());
        QVERIFY(fake.pictures.loaded.isEmpty());
        return;
    }
    QCOMPARE(fake.session.exitStatus, 1);
    QCOMPARE(fake.messages.texts.size(), 1);
    QVERIFY(fake.messages.texts.at(0).contains(programFile(QStringLiteral("vyellow.bmp"))));
    QCOMPARE(fake.pictures.loaded, QStringList{programFile(QStringLiteral("vyellow.bmp"))});
}

// With bw.bmp missing, 61 onto 70 gives 70 its piece before the empty picture for 61 is read. 61
// keeps its piece when the session ends with status 1, so both cells show one.
void tst_BoardMoves::missingEmptyPictureAfterTheTarget() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    folder.remove(QStringLiteral("bw.bmp"));

    const std::unique_ptr<QMimeData> data(LaneDrag::mimeData(board->dragIdentity(), 61));
    sendDrop(cell(board, 70), data.get(), QPoint(3, 3));

    QVERIFY(fake.session.ended);
    QCOMPARE(fake.session.exitStatus, 1);
    QVERIFY(fake.messages.texts.at(0).contains(programFile(QStringLiteral("bw.bmp"))));
    QCOMPARE(cellsShowingPieces(board), (QList<int>{1, 31, 61, 70, 91}));
}

// Creates the application and runs this class's tests.
QTEST_MAIN(tst_BoardMoves)
#include "tst_boardmoves.moc"
