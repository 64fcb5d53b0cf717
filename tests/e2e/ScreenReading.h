#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

// Reading what a player sees from grabbed screen pixels.
namespace ScreenReading {

// The top-left corner of the first place where `image` shows `picture` pixel for pixel.
std::optional<QPoint> find(const QImage& image, const QImage& picture);

// Whether `image` shows `picture` pixel for pixel with its top-left corner at `at`.
bool shows(const QImage& image, QPoint at, const QImage& picture);

// Whether two grabs of one place are equal everywhere outside the given rectangles.
bool equalOutside(const QImage& first, const QImage& second, const QList<QRect>& excluded);

// The menu bar along the top of a frame's inside: its rows, and one rectangle per item,
// told apart by the plain gaps between their captions.
struct MenuBar {
    QRect bar;
    QList<QRect> items;
};
MenuBar readMenuBar(const QImage& frameInside);

// The bands of rows that hold dark text in `image`, top to bottom, each with the columns
// its text spans.
QList<QRect> textBands(const QImage& image);

} // namespace ScreenReading
