#include "board/ScoreCount.h"

#include <QLocale>

#include <cmath>

QString CountText(double count) {
    // The shortest form of 'g' turns large whole numbers into exponents; whole counts keep
    // every digit.
    if (std::isfinite(count) && std::trunc(count) == count)
        return QString::number(count, 'f', 0);
    return QString::number(count, 'g', QLocale::FloatingPointShortest);
}

QString CountAfterWin(const QString& caption) {
    return CountText(caption.toDouble() + 1.0);
}
