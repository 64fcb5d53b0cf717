#include "platform/X11Display.h"

#if defined(GLEANERY_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace X11Display {

bool answers(const char* name) {
#if defined(GLEANERY_HAVE_XCB)
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(name, &screen);
    // The toolkit also gives up on a server that lacks the screen that the name asks for,
    // and crashes on a negative one.
    const bool answered = !xcb_connection_has_error(connection) && screen >= 0 &&
                          screen < xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);
    return answered;
#else
    static_cast<void>(name);
    return true;
#endif
}

} // namespace X11Display
