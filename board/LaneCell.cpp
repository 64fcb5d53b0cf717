/*
 * Makes a colour lane cell both a drag source and a drop target. A left press starts a move drag
 * whose payload, built by LaneDrag, names the board's drag identity and this cell's index. Drag
 * enter, drag move and drop all ask acceptedSource, which refuses drags onto a hidden cell, drags
 * from another board or program, and drags whose source cell is hidden. An accepted drop passes
 * the source and target indices to the board's Picture2_DragDrop.
 */
#include "board/LaneCell.h"

#include "board/Form1.h"
#include "board/LaneDrag.h"
#include "platform/EventGuard.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>

LaneCell::LaneCell(Form1* board, int index, const QRect& place)
    : PictureBox(board, place)
    , m_board(board)
    , m_index(index) {
    setAcceptDrops(true);
}

void LaneCell::mousePressEvent(QMouseEvent* event) {
    // Other buttons, and any press on a hidden cell, get PictureBox's own handling, so no drag
    // starts.
    if (event->button() != Qt::LeftButton || isHidden()) {
        PictureBox::mousePressEvent(event);
        return;
    }
    event->accept();
    auto* drag = new QDrag(this);
    drag->setMimeData(LaneDrag::mimeData(m_board->dragIdentity(), m_index));
    // exec returns only when the drag ends; the drag object is parented to this cell.
    drag->exec(Qt::MoveAction);
}

std::optional<int> LaneCell::acceptedSource(const QMimeData* data) const {
    if (isHidden())
        return std::nullopt;
    const std::optional<int> source = LaneDrag::sourceIndex(data, m_board->dragIdentity());
    // sourceIndex has already kept the index inside the lane's cell count, so it can index
    // Picture2.
    if (!source || m_board->Picture2[static_cast<std::size_t>(*source)]->isHidden())
        return std::nullopt;
    return source;
}

void LaneCell::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptedSource(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LaneCell::dragMoveEvent(QDragMoveEvent* event) {
    // The check runs again at every move, so a cell hidden during the drag stops taking it.
    if (acceptedSource(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LaneCell::dropEvent(QDropEvent* event) {
    const std::optional<int> source = acceptedSource(event->mimeData());
    if (!source) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The lambda captures the board and both indices by value rather than the cell.
    Form1* board = m_board;
    const int target = m_index;
    EventGuard::run([board, source, target] { board->Picture2_DragDrop(*source, target); });
}
