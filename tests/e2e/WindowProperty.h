#pragma once

// Include after the Qt headers and the X11 headers: Xlib's macros (None, Bool, Status...)
// would clash with Qt's.
#include <X11/Xlib.h>

#include <vector>

// The window's property of 32-bit items, at most maxItems of them and of the given type
// (AnyPropertyType for any); empty where the window has none or it is of another form. Xlib
// hands 32-bit items over as longs.
inline std::vector<long> windowProperty32(Display* display, Window window, const char* name,
                                          Atom type, long maxItems) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, maxItems, False,
                           type, &actualType, &format, &count, &remaining, &data) != Success)
        return items;
    if (data && format == 32 && (type == AnyPropertyType || actualType == type)) {
        const auto* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}
