#include "platform/FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(GLEANERY_HAVE_XCB)
#include <QDeadlineTimer>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace {

#if defined(GLEANERY_HAVE_XCB)

// A window manager answers at once; one that never does must not keep the window away long.
constexpr int kAnswerMs = 2000;
// _NET_FRAME_EXTENTS: left, right, top, bottom.
constexpr uint32_t kExtentItems = 4;
constexpr uint32_t kMaxSupportedItems = 4096;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A property of 32-bit items of the given type; empty where the window has none.
std::vector<uint32_t> property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                               xcb_atom_t type, uint32_t maxItems) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, maxItems), nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

const xcb_screen_t* screenOf(xcb_connection_t* connection, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; screens.rem > 0 && skipped < screenNumber; ++skipped)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data : nullptr;
}

// A frame as wide or as tall as the screen cannot be real, nor can one whose sides read as
// negative numbers, which are larger still.
bool fitsOn(const std::vector<uint32_t>& sides, const xcb_screen_t& screen) {
    return uint64_t{sides[0]} + sides[1] < screen.width_in_pixels &&
           uint64_t{sides[2]} + sides[3] < screen.height_in_pixels;
}

// A running manager names a window of its own that names itself back, and lists the request
// among what it supports.
bool managerEstimatesFrames(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> manager = property(connection, root, check, XCB_ATOM_WINDOW, 1);
    if (manager.empty() ||
        property(connection, manager.front(), check, XCB_ATOM_WINDOW, 1) != manager)
        return false;
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    for (uint32_t supported : property(connection, root, atom(connection, "_NET_SUPPORTED"),
                                       XCB_ATOM_ATOM, kMaxSupportedItems)) {
        if (supported == request)
            return true;
    }
    return false;
}

bool waitForProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name) {
    const QDeadlineTimer deadline(kAnswerMs);
    const int descriptor = xcb_get_file_descriptor(connection);
    while (!xcb_connection_has_error(connection)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const Reply<xcb_generic_event_t> owned(event);
            if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->window == window && change->atom == name &&
                change->state == XCB_PROPERTY_NEW_VALUE)
                return true;
        }
        if (deadline.hasExpired())
            return false;
        pollfd readable{descriptor, POLLIN, 0};
        poll(&readable, 1, static_cast<int>(deadline.remainingTime()));
    }
    return false;
}

// Asks on a connection of its own, so that the answer does not pass through the toolkit's
// event queue and nothing else runs while the program waits for it.
QMargins askManager(xcb_window_t window) {
    int screenNumber = 0;
    const Connection owned(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t* connection = owned.get();
    if (xcb_connection_has_error(connection))
        return {};
    const xcb_screen_t* screen = screenOf(connection, screenNumber);
    if (!screen || !managerEstimatesFrames(connection, screen->root))
        return {};
    const xcb_window_t root = screen->root;

    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    const uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const Reply<xcb_generic_error_t> noWindow(xcb_request_check(
        connection, xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK,
                                                         &propertyChanges)));
    if (noWindow)
        return {};

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    if (!waitForProperty(connection, window, extents))
        return {};

    const std::vector<uint32_t> sides =
        property(connection, window, extents, XCB_ATOM_CARDINAL, kExtentItems);
    if (sides.size() != kExtentItems || !fitsOn(sides, *screen))
        return {};
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                    static_cast<int>(sides[1]), static_cast<int>(sides[3]));
}

#endif

} // namespace

namespace FrameExtents {

QMargins expected(QWidget* window) {
    const WId id = window->winId();
    // Before the window is mapped, the X11 platform knows no frame: only the manager can tell.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
#if defined(GLEANERY_HAVE_XCB)
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            return {};
        // The toolkit's request that creates the window must reach the server before another
        // connection names the window.
        xcb_connection_t* shared = x11->connection();
        const Reply<xcb_get_input_focus_reply_t> synced(
            xcb_get_input_focus_reply(shared, xcb_get_input_focus(shared), nullptr));
        const QMargins device = askManager(static_cast<xcb_window_t>(id));
        const qreal ratio = window->devicePixelRatioF();
        return ratio > 0 ? device / ratio : device;
#else
        static_cast<void>(id);
        return {};
#endif
    }
    // Other platforms know the frame of a created window.
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

} // namespace FrameExtents
