/*
 * Writes a lane cell drag as one payload under kMimeType: the board's id text, a space, then the
 * index in decimal, so index 7 gives the id text followed by " 7". sourceIndex splits the payload
 * at the space and checks each part.
 */
#include "board/LaneDrag.h"

#include "board/BoardTables.h"

#include <QList>
#include <QMimeData>
#include <QString>

namespace {

// A braced QUuid text holds no spaces, so a well-formed payload splits into exactly two parts.
constexpr char kSeparator = ' ';

} // namespace

namespace LaneDrag {

QMimeData* mimeData(const QUuid& board, int sourceIndex) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType),
                  board.toByteArray() + kSeparator + QByteArray::number(sourceIndex));
    return data;
}

std::optional<int> sourceIndex(const QMimeData* data, const QUuid& board) {
    const QString type = QString::fromLatin1(kMimeType);
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    const QList<QByteArray> parts = data->data(type).split(kSeparator);
    // A null board id matches nothing, so a board without an identity refuses every drag.
    if (parts.size() != 2 || board.isNull() || QUuid(parts.at(0)) != board)
        return std::nullopt;
    bool isNumber = false;
    const int index = parts.at(1).toInt(&isNumber);
    // For example, "-1", "x" or kLaneCellCount itself are all refused.
    if (!isNumber || index < 0 || index >= kLaneCellCount)
        return std::nullopt;
    return index;
}

} // namespace LaneDrag
