/*
 * Runs two desktop clients for tests, each over its own Xlib connection opened by display name.
 * One is a panel window that reserves a strip along one screen edge. The other is a minimal
 * manager that answers frame-extent requests. Both write EWMH properties through setProperty. The
 * panel does all its work in its constructor and keeps its connection open until destruction.
 * FrameAnswerer advertises itself on the root window, then serves requests on a thread of its own
 * until its destructor writes to a wake pipe.
 */
#include "DesktopClients.h"

#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>

// Xlib last: its macros (None, Bool, Status...) would clash with the Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The headers keep connections as void* so that they need not include Xlib; this turns one back
// into a Display.
Display* xDisplay(void* connection) {
    return static_cast<Display*>(connection);
}

// Null when no server accepts that name; every caller tests for null before any other call.
Display* connectTo(const QString& displayName) {
    return XOpenDisplay(displayName.toLatin1().constData());
}

// Passing False for only-if-exists asks the server to create the atom when it does not know the
// name yet.
Atom atom(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

// 32-bit items go to Xlib as longs.
template <size_t N>
void setProperty(Display* display, Window window, const char* name, Atom type,
                 const std::array<long, N>& items) {
    // Format 32 with PropModeReplace makes the property exactly these N items, dropping any
    // earlier value; Xlib reads each item from a long even where long is 64 bits wide.
    XChangeProperty(display, window, atom(display, name), type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(N));
}

} // namespace

Panel::Panel(const QString& displayName, QSize screen, Edge edge, int thickness) {
    Display* display = connectTo(displayName);
    m_connection = display;
    // With no connection m_window stays 0, so shown() reports false.
    if (!display)
        return;
    const long width = screen.width();
    const long height = screen.height();
    QRect place;
    // _NET_WM_STRUT: left, right, top, bottom; _NET_WM_STRUT_PARTIAL adds where each strip
    // starts and ends along its edge.
    std::array<long, 12> partial{};
    // For Edge::Bottom on an 800x600 screen with thickness 30, the window sits at 0,570 800x30,
    // and the partial strut says bottom 30 from x 0 to 799 (items 3, 10 and 11).
    switch (edge) {
    case Edge::Left:
        place = QRect(0, 0, thickness, screen.height());
        partial = {thickness, 0, 0, 0, 0, height - 1, 0, 0, 0, 0, 0, 0};
        break;
    case Edge::Right:
        place = QRect(screen.width() - thickness, 0, thickness, screen.height());
        partial = {0, thickness, 0, 0, 0, 0, 0, height - 1, 0, 0, 0, 0};
        break;
    case Edge::Top:
        place = QRect(0, 0, screen.width(), thickness);
        partial = {0, 0, thickness, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
        break;
    case Edge::Bottom:
        place = QRect(0, screen.height() - thickness, screen.width(), thickness);
        partial = {0, 0, 0, thickness, 0, 0, 0, 0, 0, 0, 0, width - 1};
        break;
    }
    // Created at its final place; the properties below are set before mapping, so a manager sees
    // the dock type and strut when the window first maps.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), place.x(),
                                              place.y(), static_cast<unsigned>(place.width()),
                                              static_cast<unsigned>(place.height()), 0, 0, 0);
    setProperty(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM,
                std::array<long, 1>{static_cast<long>(atom(display, "_NET_WM_WINDOW_TYPE_DOCK"))});
    // The four-item strut repeats the first four items of the partial one, for a manager that
    // reads only _NET_WM_STRUT.
    setProperty(display, window, "_NET_WM_STRUT", XA_CARDINAL,
                std::array<long, 4>{partial[0], partial[1], partial[2], partial[3]});
    setProperty(display, window, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL, partial);
    XMapWindow(display, window);
    // Waits until the server has handled the properties and the map request before the constructor
    // returns.
    XSync(display, False);
    // Set last, so shown() is true only when every step above ran.
    m_window = window;
}

Panel::~Panel() {
    // Closing the connection also removes the panel window with it, giving the strip back.
    if (m_connection)
        XCloseDisplay(xDisplay(m_connection));
}

FrameAnswerer::FrameAnswerer(const QString& displayName, Sides sides)
    : m_sides(sides) {
    Display* display = connectTo(displayName);
    m_connection = display;
    // Either failure leaves the thread unstarted, so running() is false; O_CLOEXEC keeps the pipe
    // out of child processes.
    if (!display || ::pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    const Window root = DefaultRootWindow(display);
    // A running manager names a window of its own that names itself back, and lists what it
    // supports on the root window.
    const Window check = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
    // The check window names itself, and the root names the check window, so a client that follows
    // the chain finds a manager present.
    const std::array<long, 1> checkItems{static_cast<long>(check)};
    setProperty(display, check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, checkItems);
    setProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, checkItems);
    // Lists the three atoms as supported, so a client that checks support before sending
    // _NET_REQUEST_FRAME_EXTENTS finds it.
    setProperty(display, root, "_NET_SUPPORTED", XA_ATOM,
                std::array<long, 3>{static_cast<long>(atom(display, "_NET_SUPPORTING_WM_CHECK")),
                                    static_cast<long>(atom(display, "_NET_REQUEST_FRAME_EXTENTS")),
                                    static_cast<long>(atom(display, "_NET_FRAME_EXTENTS"))});
    // Requests come as client messages to the root window.
    XSelectInput(display, root, SubstructureNotifyMask);
    // Everything above reaches the server before the thread starts and takes over the connection.
    XSync(display, False);
    // Started last, after every member that answer() reads is set.
    m_thread = std::thread([this] { answer(); });
}

FrameAnswerer::~FrameAnswerer() {
    // One byte on the wake pipe wakes select in answer() and makes it return; the join comes
    // before the connection that thread uses is closed.
    if (m_thread.joinable()) {
        const char stop = 0;
        static_cast<void>(::write(m_wake[1], &stop, 1));
        m_thread.join();
    }
    // Closes both pipe ends, skipping a -1 left by a failed pipe2.
    for (const int fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
    }
    if (m_connection)
        XCloseDisplay(xDisplay(m_connection));
}

// Drains every queued event first, since Xlib may already hold events read from the socket that
// select would not report. It then blocks on both the X socket and the wake pipe.
void FrameAnswerer::answer() {
    Display* display = xDisplay(m_connection);
    const Atom request = atom(display, "_NET_REQUEST_FRAME_EXTENTS");
    const int connection = ConnectionNumber(display);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            // Only client messages of the request type are answered; every other event, such as
            // substructure notifies, is dropped.
            if (event.type != ClientMessage || event.xclient.message_type != request)
                continue;
            // Writes the same four sides on whichever window asked, each unsigned 32-bit value
            // widened to long.
            setProperty(display, event.xclient.window, "_NET_FRAME_EXTENTS", XA_CARDINAL,
                        std::array<long, 4>{m_sides[0], m_sides[1], m_sides[2], m_sides[3]});
            XFlush(display);
            // Atomic, since answered() reads it from the test's thread.
            ++m_answered;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        FD_SET(m_wake[0], &readable);
        // No timeout: the thread sleeps until X data or the wake byte arrives, and a select error
        // or the wake byte ends it.
        if (::select(std::max(connection, m_wake[0]) + 1, &readable, nullptr, nullptr, nullptr) <
                0 ||
            FD_ISSET(m_wake[0], &readable))
            return;
    }
}
