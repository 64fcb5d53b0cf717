#pragma once

#include <QByteArray>
#include <QUuid>

#include <optional>

class QMimeData;

// What a dragged LaneCell carries: the board window it belongs to and its index. Only a
// drag of a cell of the very same board, in this program, is ever a move.
namespace LaneDrag {

inline constexpr char kMimeType[] = "application/x-gleanery-hunt-lane-cell";

// A drag payload naming a board and a source cell; the caller owns it.
QMimeData* mimeData(const QUuid& board, int sourceIndex);

// The source index carried by a drag of one of this board's cells, or nothing for any
// other drag: another board, another program, other data or a malformed payload.
std::optional<int> sourceIndex(const QMimeData* data, const QUuid& board);

} // namespace LaneDrag
