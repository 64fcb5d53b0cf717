/*
 * Turns time text and a draw into a spin: "14:05:37" gives 38 draws, and u = 0.5 gives 6.5,
 * floored to 6.
 */
#include "board/Spinner.h"

#include <cmath>

namespace {

constexpr int kSecondsDigits = 2;
constexpr double kFaces = 13.0;

} // namespace

int SpinDrawCount(const QString& timeOfDay) {
    return timeOfDay.right(kSecondsDigits).toInt() + 1;
}

float SpinValue(float u) {
    return static_cast<float>(std::floor(kFaces * static_cast<double>(u)));
}

QString SpinCaption(float value) {
    return QString::number(static_cast<int>(value));
}
