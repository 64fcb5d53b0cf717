/*
 * Compares and reads grabbed screen images by exact colour, after converting each input to RGB32
 * and masking off alpha so pixel values compare alike. find() scans for a picture and checks each
 * candidate corner with shows(). equalOutside() compares two grabs pixel by pixel. readMenuBar()
 * and textBands() split an image into rectangles from runs of pixels that differ from a ground
 * colour or are dark.
 */
#include "ScreenReading.h"

#include <QColor>

#include <algorithm>

namespace {

// Captions in a menu bar are a few pixels apart between letters and far more between items.
constexpr int kItemGap = 6;
// Text is dark on every ground these windows use.
constexpr int kDarkText = 96;

// Converts only when the format differs, so an RGB32 image is returned as it is.
QImage rgb(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ? image
                                                  : image.convertToFormat(QImage::Format_RGB32);
}

// qGray weighs green most and blue least: pure blue gives (255 * 5) / 32 = 39, dark, while a grey
// of 96 or more counts as ground.
bool isDark(QRgb pixel) {
    return qGray(pixel) < kDarkText;
}

} // namespace

namespace ScreenReading {

bool shows(const QImage& image, QPoint at, const QImage& picture) {
    const QImage screen = rgb(image);
    const QImage wanted = rgb(picture);
    // False when the picture would run past any edge at that corner, so the loop never reads
    // outside the image.
    if (wanted.isNull() || !screen.rect().contains(QRect(at, wanted.size())))
        return false;
    for (int y = 0; y < wanted.height(); ++y) {
        for (int x = 0; x < wanted.width(); ++x) {
            if ((screen.pixel(at.x() + x, at.y() + y) & RGB_MASK) !=
                (wanted.pixel(x, y) & RGB_MASK))
                return false;
        }
    }
    return true;
}

std::optional<QPoint> find(const QImage& image, const QImage& picture) {
    const QImage screen = rgb(image);
    const QImage wanted = rgb(picture);
    if (wanted.isNull())
        return std::nullopt;
    // Only corners whose pixel matches the picture's top-left pixel are checked in full, which
    // keeps the scan short on a large grab.
    const QRgb first = wanted.pixel(0, 0) & RGB_MASK;
    for (int y = 0; y + wanted.height() <= screen.height(); ++y) {
        for (int x = 0; x + wanted.width() <= screen.width(); ++x) {
            if ((screen.pixel(x, y) & RGB_MASK) == first && shows(screen, QPoint(x, y), wanted))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

bool equalOutside(const QImage& first, const QImage& second, const QList<QRect>& excluded) {
    const QImage a = rgb(first);
    const QImage b = rgb(second);
    // Images of different sizes, or two null images, are never equal.
    if (a.size() != b.size() || a.isNull())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QPoint here(x, y);
            // Each pixel is tested against every excluded rectangle; a pixel inside any of them is
            // skipped.
            if (std::any_of(excluded.begin(), excluded.end(),
                            [&](const QRect& rect) { return rect.contains(here); }))
                continue;
            if ((a.pixel(here) & RGB_MASK) != (b.pixel(here) & RGB_MASK))
                return false;
        }
    }
    return true;
}

MenuBar readMenuBar(const QImage& frameInside) {
    const QImage inside = rgb(frameInside);
    MenuBar menu;
    // Needs two columns for the ground sample and one row; a smaller image gives an empty bar and
    // no items.
    if (inside.width() < 2 || inside.height() < 1)
        return menu;
    // The bar's right end holds no item: its colour is the bar's ground, down to its edge.
    const int groundColumn = inside.width() - 2;
    const QRgb ground = inside.pixel(groundColumn, 0);
    int height = 0;
    while (height < inside.height() && inside.pixel(groundColumn, height) == ground)
        ++height;
    menu.bar = QRect(0, 0, inside.width(), height);

    int start = -1;
    int lastInk = -1;
    // An item ends only after more than kItemGap plain columns: with ink at x 10 and 14, columns
    // 15 to 20 keep it open and x 21 closes it as x 10 to 14. x runs one past the last column,
    // where ink stays false.
    for (int x = 0; x <= inside.width(); ++x) {
        bool ink = false;
        for (int y = 0; x < inside.width() && y < height && !ink; ++y)
            ink = inside.pixel(x, y) != ground;
        if (ink) {
            if (start < 0)
                start = x;
            lastInk = x;
        } else if (start >= 0 && x - lastInk > kItemGap) {
            menu.items << QRect(start, 0, lastInk - start + 1, height);
            start = -1;
        }
    }
    // An item whose ink came within kItemGap of the right edge was never closed by the gap rule
    // and is closed here.
    if (start >= 0)
        menu.items << QRect(start, 0, lastInk - start + 1, height);
    return menu;
}

QList<QRect> textBands(const QImage& image) {
    const QImage picture = rgb(image);
    QList<QRect> bands;
    int top = -1;
    int left = picture.width();
    int right = -1;
    // y runs one row past the end, where nothing is read, so a band touching the bottom edge is
    // closed by the blank-row branch.
    for (int y = 0; y <= picture.height(); ++y) {
        int rowLeft = picture.width();
        int rowRight = -1;
        for (int x = 0; y < picture.height() && x < picture.width(); ++x) {
            if (isDark(picture.pixel(x, y))) {
                rowLeft = std::min(rowLeft, x);
                rowRight = std::max(rowRight, x);
            }
        }
        if (rowRight >= 0) {
            if (top < 0)
                top = y;
            left = std::min(left, rowLeft);
            right = std::max(right, rowRight);
        } else if (top >= 0) {
            // A band ends at the first row with no dark pixel and spans the union of its rows'
            // dark columns: dark at x 5 to 9 in row 3 and x 2 to 7 in row 4, with row 5 blank,
            // gives corners 2,3 and 9,4.
            bands << QRect(QPoint(left, top), QPoint(right, y - 1));
            top = -1;
            left = picture.width();
            right = -1;
        }
    }
    return bands;
}

} // namespace ScreenReading
