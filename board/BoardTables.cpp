/*
 * Looks up a lane by exact tag, or returns nullptr.
 */
#include "board/BoardTables.h"

const LaneRow* laneOfTag(const QString& tag) {
    for (const LaneRow& lane : LaneTable) {
        if (tag == QLatin1String(lane.tag))
            return &lane;
    }
    return nullptr;
}
