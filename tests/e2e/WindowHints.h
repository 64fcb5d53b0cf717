#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

#include <optional>

// What a program asks of the window manager for one of its windows, read from the window's
// properties on the X server: the buttons and actions its title bar may offer, and the sizes
// it may take. A window manager may draw its own buttons whatever the window asks, so tests
// read the request itself.
struct WindowHints {
    // _MOTIF_WM_HINTS, as its five 32-bit items say them. Empty when the window sets none.
    struct Motif {
        quint32 flags = 0;
        quint32 functions = 0;
        quint32 decorations = 0;
    };
    std::optional<Motif> motif;
    // WM_NORMAL_HINTS: the smallest and the largest size, each where the window gives one.
    std::optional<QSize> minimumSize;
    std::optional<QSize> maximumSize;
    // Whether the window had properties to read at all.
    bool read = false;

    // Reads them for the window on the display of that name.
    static WindowHints of(const QString& displayName, quint64 window);

    // The actions that the window allows the window manager to offer (the
    // MWM_FUNC_* bits below): all of them when it names none.
    quint32 allowedFunctions() const;
    // The parts of the frame that it asks for (MWM_DECOR_*); empty when it leaves them to the
    // window manager.
    std::optional<quint32> askedDecorations() const;

    static constexpr quint32 kFunctionsGiven = 1;
    static constexpr quint32 kDecorationsGiven = 2;

    static constexpr quint32 kAll = 1;
    static constexpr quint32 kFunctionResize = 2;
    static constexpr quint32 kFunctionMove = 4;
    static constexpr quint32 kFunctionMinimise = 8;
    static constexpr quint32 kFunctionMaximise = 16;
    static constexpr quint32 kFunctionClose = 32;
    static constexpr quint32 kEveryFunction = 0x3e;

    static constexpr quint32 kDecorationBorder = 2;
    static constexpr quint32 kDecorationResizeHandles = 4;
    static constexpr quint32 kDecorationTitle = 8;
    static constexpr quint32 kDecorationMenu = 16;
    static constexpr quint32 kDecorationMinimise = 32;
    static constexpr quint32 kDecorationMaximise = 64;
    static constexpr quint32 kEveryDecoration = 0x7e;
};
