#pragma once

#include "Deadline.h"
#include "InstalledProgram.h"
#include "VirtualDisplay.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTest>

// What every end-to-end case shares: its own display with the program copied beside it,
// the unit conversion of the window tables, and waiting for a window by its name.
namespace EndToEnd {

// The window tables give places in twips; 15 twips make one pixel.
constexpr int pixels(int twips) {
    return (twips + 7) / 15;
}
constexpr QPoint point(int left, int top) {
    return {pixels(left), pixels(top)};
}
constexpr QRect rect(int left, int top, int width, int height) {
    return {point(left, top), QSize(pixels(width), pixels(height))};
}

// Where a window was seen, for a failure's message: the whole window, its inside and the
// area it was to be centred on.
inline QString placementText(const QRect& whole, const QRect& inside, const QRect& area) {
    return QStringLiteral("window %1,%2 %3x%4 (inside %5,%6) on an area %7,%8 %9x%10")
        .arg(whole.x())
        .arg(whole.y())
        .arg(whole.width())
        .arg(whole.height())
        .arg(inside.x())
        .arg(inside.y())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

// The first mapped window whose name matches, once one shows; 0 if none by the deadline.
inline quint64 waitForWindow(const VirtualDisplay& display, const QString& namePattern) {
    quint64 found = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            const QList<quint64> windows = display.visibleWindows(namePattern);
            found = windows.isEmpty() ? 0 : windows.first();
            return found != 0;
        },
        Deadline::kWaitMs);
    return shown ? found : 0;
}

} // namespace EndToEnd

// Skips the case when the machine lacks what the display needs, and fails it when the
// display or the program folder cannot be set up.
#define E2E_SET_UP(display, program, windowManager)                                                \
    E2E_SET_UP_SCREEN(display, program, windowManager, VirtualDisplay::kScreenSize)

// The same, on a screen of the given size.
#define E2E_SET_UP_SCREEN(display, program, windowManager, screenSize)                             \
    do {                                                                                           \
        const QStringList missing = VirtualDisplay::missingTools(windowManager);                   \
        if (!missing.isEmpty())                                                                    \
            QSKIP(qPrintable(                                                                      \
                QStringLiteral("end-to-end tests need ") + missing.join(QStringLiteral(", ")) +    \
                QStringLiteral(" (tools/install-dependencies --tests installs them)")));           \
    } while (false);                                                                               \
    VirtualDisplay display(windowManager, screenSize);                                             \
    QVERIFY2(display.failure().isEmpty(), qPrintable(display.failure()));                          \
    InstalledProgram program;                                                                      \
    QVERIFY2(program.failure().isEmpty(), qPrintable(program.failure()))
