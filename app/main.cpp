#include "app/StartUp.h"
#include "platform/X11Display.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The toolkit aborts without a display; say so plainly instead.
bool hasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The X display that the toolkit is going to open, or nullptr where it may choose another
// platform (one set by name, or Wayland).
const char* x11DisplayToOpen() {
    const char* x11 = std::getenv("DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return std::strncmp(platform, "xcb", 3) == 0 ? (x11 ? x11 : "") : nullptr;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland ? nullptr : x11;
}

} // namespace

int main(int argc, char* argv[]) {
    if (!hasDisplay()) {
        std::fputs("gleanery-hunt: no display found; start it on a desktop, or under a virtual "
                   "one such as Xvfb (xvfb-run ./gleanery-hunt).\n",
                   stderr);
        return EXIT_FAILURE;
    }
    // A display that is named but not there, such as that of an ended remote session.
    if (const char* display = x11DisplayToOpen(); display && !X11Display::answers(display)) {
        std::fprintf(stderr,
                     "gleanery-hunt: cannot open display \"%s\"; start it on a running desktop, "
                     "or under a virtual one such as Xvfb (xvfb-run ./gleanery-hunt).\n",
                     display);
        return EXIT_FAILURE;
    }

    QApplication application(argc, argv);
    return StartUp::run();
}
