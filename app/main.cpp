#include "app/StartUp.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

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

} // namespace

int main(int argc, char* argv[]) {
    if (!hasDisplay()) {
        std::fputs("gleanery-hunt: no display found; start it on a desktop, or under a virtual "
                   "one such as Xvfb (xvfb-run ./gleanery-hunt).\n",
                   stderr);
        return EXIT_FAILURE;
    }

    QApplication application(argc, argv);
    return StartUp::run();
}
