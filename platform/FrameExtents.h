#pragma once

#include <QMargins>

class QWidget;

// The decoration that the window manager will put around a top-level window that is not yet
// shown, so that the whole window can be placed before it first appears.
namespace FrameExtents {

// The frame of the window, which this creates but does not show. On X11 the window manager is
// asked for its estimate; no margins where there is none, it cannot tell, or its answer is
// larger than the screen and so cannot be real.
QMargins expected(QWidget* window);

} // namespace FrameExtents
