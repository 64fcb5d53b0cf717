#pragma once

#include <cstdlib>

// Whether a window's gaps to the area's two edges along one side are equal, give or take the
// odd pixel; where the window is larger than the area, whether it starts where the area starts.
inline bool centredOrAtStart(int start, int length, int areaStart, int areaLength) {
    if (length > areaLength)
        return start == areaStart;
    const int before = start - areaStart;
    const int after = areaStart + areaLength - (start + length);
    return before >= 0 && after >= 0 && std::abs(before - after) <= 1;
}
