#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The window tables keep their places and sizes in twips; 15 twips make one logical pixel
// (1440 twips per inch at 96 dots per inch).
namespace Twips {

inline constexpr int kPerPixel = 15;

constexpr int toPixels(int twips) {
    return twips >= 0 ? (twips + kPerPixel / 2) / kPerPixel
                      : -((-twips + kPerPixel / 2) / kPerPixel);
}

constexpr QPoint point(int left, int top) {
    return {toPixels(left), toPixels(top)};
}
constexpr QSize size(int width, int height) {
    return {toPixels(width), toPixels(height)};
}
constexpr QRect rect(int left, int top, int width, int height) {
    return {point(left, top), size(width, height)};
}

} // namespace Twips
