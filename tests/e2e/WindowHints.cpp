/*
 * Reads what one window asks of the window manager from an X server, over a connection opened and
 * closed within each call, and turns the Motif function and decoration bits into the sets that
 * tests check against.
 */
#include "WindowHints.h"

// Xlib last: its macros (None, Bool, Status...) would clash with the Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "WindowProperty.h"

namespace {

// The motif hints' bits, where the "all" bit turns the others into those left out.
quint32 effective(bool given, quint32 bits, quint32 every) {
    if (!given)
        return every;
    // With the all bit set, the other bits name what is removed: bits 33 (all and close) give 0x3e
    // & ~33 = 0x1e, which is every function but close.
    return (bits & WindowHints::kAll) ? (every & ~bits) : (bits & every);
}

std::optional<WindowHints::Motif> motifHints(Display* display, Window window) {
    const std::vector<long> items =
        windowProperty32(display, window, "_MOTIF_WM_HINTS", AnyPropertyType, 5);
    // Flags, functions and decorations are the first three items; a shorter property counts as
    // none.
    if (items.size() < 3)
        return std::nullopt;
    return WindowHints::Motif{static_cast<quint32>(items[0]), static_cast<quint32>(items[1]),
                              static_cast<quint32>(items[2])};
}

} // namespace

WindowHints WindowHints::of(const QString& displayName, quint64 window) {
    WindowHints hints;
    Display* display = XOpenDisplay(displayName.toLatin1().constData());
    // If the display cannot be opened, the hints come back empty with read false.
    if (!display)
        return hints;
    const Window id = static_cast<Window>(window);
    hints.motif = motifHints(display, id);
    XSizeHints size{};
    long supplied = 0;
    // read turns true only when WM_NORMAL_HINTS is found; each size is kept only when its flag is
    // set.
    if (XGetWMNormalHints(display, id, &size, &supplied)) {
        hints.read = true;
        if (size.flags & PMinSize)
            hints.minimumSize = QSize(size.min_width, size.min_height);
        if (size.flags & PMaxSize)
            hints.maximumSize = QSize(size.max_width, size.max_height);
    }
    XCloseDisplay(display);
    return hints;
}

quint32 WindowHints::allowedFunctions() const {
    return effective(motif && (motif->flags & kFunctionsGiven), motif ? motif->functions : 0,
                     kEveryFunction);
}

std::optional<quint32> WindowHints::askedDecorations() const {
    if (!motif || !(motif->flags & kDecorationsGiven))
        return std::nullopt;
    return effective(true, motif->decorations, kEveryDecoration);
}
