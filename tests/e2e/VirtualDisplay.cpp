/*
 * Runs a private Xvfb server, optionally with openbox, and gives tests one Xlib connection to it
 * plus command-line tools run against the same display. startServer() must succeed before
 * startWindowManager(), because environment() names the display that the server reported. xdotool,
 * xwininfo and wmctrl run as child processes with environment(), and their text output is parsed.
 * Frame geometry, the work area, screen grabs, the primary selection and bell counts are read over
 * m_connection directly. The destructor closes the connection, then stops the manager and the
 * server.
 */
#include "VirtualDisplay.h"

#include "Deadline.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cmath>

// Xlib last: its macros (None, Bool, Status...) would clash with the Qt headers.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>

#include "WindowProperty.h"

namespace {

// Display numbers far above those that servers pick for themselves, tried for one with no
// server.
constexpr int kFirstUnusedDisplay = 4200;
// With the first number at 4200, display names :4200 to :4399 are tried.
constexpr int kUnusedDisplaysTried = 200;
// Qt starts a drag only past its start distance, and a drop target needs motion events
// to know the pointer is over it; a hand moves a few pixels at a time.
constexpr int kDragStep = 4;

Display* xDisplay(void* connection) {
    return static_cast<Display*>(connection);
}

// Installed for the whole process in startServer; returning 0 makes Xlib go on past protocol
// errors, such as a query on a window that has gone, where the default handler ends the process.
int xErrorsIgnored(Display*, XErrorEvent*) {
    return 0;
}

// Asks the process to end and kills it only if it is still running after kStopMs; a null or
// stopped process is left alone.
void stop(std::unique_ptr<QProcess>& process) {
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(Deadline::kStopMs)) {
        process->kill();
        process->waitForFinished(Deadline::kStopMs);
    }
}

// Keeps each line that parses as a whole decimal number and skips all other text, so a failed tool
// run gives an empty list.
QList<quint64> windowIds(const QByteArray& output) {
    QList<quint64> ids;
    for (const QByteArray& line : output.split('\n')) {
        bool isNumber = false;
        const quint64 id = line.trimmed().toULongLong(&isNumber);
        if (isNumber)
            ids << id;
    }
    return ids;
}

// The first integer after the label, a colon and optional spaces, minus sign allowed: for text
// with "Width: 640" and label Width it gives 640, and 0 when the label is absent.
int fieldOf(const QString& text, const QString& label) {
    const QRegularExpression pattern(QRegularExpression::escape(label) +
                                     QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

VirtualDisplay::VirtualDisplay(WindowManager windowManager, QSize screenSize)
    : m_screenSize(screenSize) {
    // Both temporary folders must exist before anything starts, since environment() points the
    // display's clients at them.
    if (!m_runtime.isValid() || !m_config.isValid()) {
        m_failure = QStringLiteral("no temporary folder for the display's runtime files");
        return;
    }
    // Each step stops at its first failure with the reason in m_failure; the manager is started
    // only when the server is up.
    if (!startServer())
        return;
    if (windowManager == WindowManager::Openbox)
        startWindowManager();
}

VirtualDisplay::~VirtualDisplay() {
    // Closed first, while the server still runs; then the manager stops, and the server last.
    if (m_connection)
        XCloseDisplay(xDisplay(m_connection));
    stop(m_windowManager);
    stop(m_server);
}

// Looks each tool up on PATH; the result names those not found, and is empty when all are there.
QStringList VirtualDisplay::missingTools(WindowManager windowManager) {
    QStringList tools{QStringLiteral("Xvfb"), QStringLiteral("xdotool"),
                      QStringLiteral("xwininfo")};
    if (windowManager == WindowManager::Openbox)
        tools << QStringLiteral("openbox") << QStringLiteral("wmctrl");
    QStringList missing;
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    }
    return missing;
}

// Returns the first name from :4200 on with no lock file, no socket and no server that accepts a
// connection, or a null QString when all 200 are taken.
QString VirtualDisplay::nameWithNoServer() {
    for (int number = kFirstUnusedDisplay; number < kFirstUnusedDisplay + kUnusedDisplaysTried;
         ++number) {
        // A lock file or a socket means that a server runs there, or is starting.
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        const QString name = QStringLiteral(":%1").arg(number);
        // An open that succeeds means something serves that name even without the files, so it is
        // closed and the number skipped.
        Display* display = XOpenDisplay(name.toLatin1().constData());
        if (!display)
            return name;
        XCloseDisplay(display);
    }
    return QString();
}

bool VirtualDisplay::startServer() {
    // Separate channels keep the error text off standard output, where the display number is read.
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd: the server picks a free display number and writes it on that descriptor.
    m_server->start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
         QStringLiteral("0"),
         QStringLiteral("%1x%2x24").arg(m_screenSize.width()).arg(m_screenSize.height()),
         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // Reads until a newline arrives, each wait limited to what is left of one deadline shared by
    // all the reads; waitForReadyRead returns false on timeout or when the process ends.
    QByteArray number;
    const QDeadlineTimer deadline(Deadline::kWaitMs);
    while (!number.contains('\n') && !deadline.hasExpired()) {
        if (!m_server->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        number += m_server->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        m_failure = QStringLiteral("Xvfb gave no display number: ") +
                    QString::fromLocal8Bit(m_server->readAllStandardError());
        return false;
    }
    // The number is written followed by a newline; 42 trimmed becomes the name :42.
    m_name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    // Set before the first open attempt, so errors on this connection do not end the test process.
    XSetErrorHandler(xErrorsIgnored);
    const QByteArray name = m_name.toLatin1();
    // Retries the open until the server accepts it or the deadline passes; the first connection
    // that opens is kept.
    const bool answered =
        QTest::qWaitFor([&] { return (m_connection = XOpenDisplay(name.constData())) != nullptr; },
                        Deadline::kWaitMs);
    if (!answered) {
        m_failure = QStringLiteral("display %1 does not answer").arg(m_name);
        return false;
    }
    // The keyboard extension tells every client that asks when the bell rings.
    int opcode = 0;
    int errors = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    // m_keyboardEvents receives the extension's event base, the event type that every
    // keyboard-extension event carries; bellsRung() collects events of that type.
    if (!XkbQueryExtension(xDisplay(m_connection), &opcode, &m_keyboardEvents, &errors, &major,
                           &minor) ||
        !XkbSelectEvents(xDisplay(m_connection), XkbUseCoreKbd, XkbBellNotifyMask,
                         XkbBellNotifyMask)) {
        m_failure = QStringLiteral("display %1 does not report its bell").arg(m_name);
        return false;
    }
    // Makes sure the server has the event selection before the test goes on.
    XSync(xDisplay(m_connection), False);
    return true;
}

bool VirtualDisplay::startWindowManager() {
    m_windowManager = std::make_unique<QProcess>();
    // Runs with environment(), so it connects to this display and reads settings from the
    // temporary config folder.
    m_windowManager->setProcessEnvironment(environment());
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    m_windowManager->setStandardErrorFile(QProcess::nullDevice());
    m_windowManager->start(QStringLiteral("openbox"), {});
    // A window mapped before the manager has taken over the screen is never shown.
    const bool ready = QTest::qWaitFor(
        [this] {
            // The wait ends once openbox is running and wmctrl -m succeeds on this display; a
            // crashed openbox leaves the wait to fail at the deadline.
            return m_windowManager->state() == QProcess::Running &&
                   runTool(QStringLiteral("wmctrl"), {QStringLiteral("-m")}, nullptr);
        },
        Deadline::kWaitMs);
    if (!ready)
        m_failure = QStringLiteral("openbox did not take over display %1").arg(m_name);
    return ready;
}

QProcessEnvironment VirtualDisplay::environment() const {
    // Starts from the test's own environment and removes what would send clients elsewhere: a
    // forced Qt platform, a Wayland display and an X authority file.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("XAUTHORITY"));
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // Keeps the user's own window-manager settings out of the test.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    return environment;
}

// Runs a tool to completion on this display; one still running at kWaitMs is killed and counts as
// failed. output, when given, gets standard output; the result is true only for a normal exit with
// code 0.
bool VirtualDisplay::runTool(const QString& tool, const QStringList& arguments,
                             QByteArray* output) const {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(tool, arguments);
    if (!process.waitForFinished(Deadline::kWaitMs)) {
        process.kill();
        process.waitForFinished(Deadline::kStopMs);
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QList<quint64> VirtualDisplay::visibleWindows(const QString& namePattern) const {
    QByteArray output;
    // --onlyvisible limits the search to mapped windows; a failed search reads as an empty list.
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
             namePattern},
            &output);
    return windowIds(output);
}

QList<quint64> VirtualDisplay::anyWindows(const QString& namePattern) const {
    QByteArray output;
    // The same search without --onlyvisible, so unmapped windows with a matching name count too.
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--name"), namePattern}, &output);
    return windowIds(output);
}

QString VirtualDisplay::windowName(quint64 window) const {
    QByteArray output;
    if (!runTool(QStringLiteral("xdotool"),
                 {QStringLiteral("getwindowname"), QString::number(window)}, &output))
        return QString();
    // Drops one trailing newline only, so trailing spaces in a name are kept; a failed run gives a
    // null QString.
    if (output.endsWith('\n'))
        output.chop(1);
    return QString::fromUtf8(output);
}

quint64 VirtualDisplay::focusedWindow() const {
    QByteArray output;
    if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, &output))
        return 0;
    // 0 both when the tool fails and when its output is not a number.
    return output.trimmed().toULongLong();
}

QRect VirtualDisplay::windowGeometry(quint64 window) const {
    QByteArray output;
    // The client window's own absolute place, frame excluded; a field missing from the output
    // reads as 0, and a failed run gives a null QRect.
    if (!runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)},
                 &output))
        return QRect();
    const QString text = QString::fromUtf8(output);
    return QRect(fieldOf(text, QStringLiteral("Absolute upper-left X")),
                 fieldOf(text, QStringLiteral("Absolute upper-left Y")),
                 fieldOf(text, QStringLiteral("Width")), fieldOf(text, QStringLiteral("Height")));
}

QRect VirtualDisplay::frameGeometry(quint64 window) const {
    if (!m_connection)
        return QRect();
    Display* display = xDisplay(m_connection);
    // The window manager's frame is the window's ancestor that is a child of the root.
    Window outermost = static_cast<Window>(window);
    // A client reparented into a frame finds the frame as its parent, and the next query on the
    // frame finds the root as parent, ending the walk; with no manager the window itself is the
    // root's child and the walk stops at once.
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, outermost, &root, &parent, &children, &count))
            return QRect();
        // XQueryTree allocates the child list even though only the parent is used, so it is freed
        // on every pass.
        if (children)
            XFree(children);
        if (parent == root)
            break;
        outermost = parent;
    }
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(display, outermost, &root, &x, &y, &width, &height, &border, &depth))
        return QRect();
    // Width and height exclude the border, so twice the border is added to each; x and y are
    // relative to the root, so they are screen coordinates.
    return QRect(x, y, static_cast<int>(width + 2 * border), static_cast<int>(height + 2 * border));
}

QRect VirtualDisplay::workArea() const {
    const QRect screen(QPoint(), m_screenSize);
    if (!m_connection)
        return screen;
    // _NET_WORKAREA: x, y, width and height for each desktop; the first is the current one.
    const std::vector<long> area =
        windowProperty32(xDisplay(m_connection), DefaultRootWindow(xDisplay(m_connection)),
                         "_NET_WORKAREA", XA_CARDINAL, 4);
    // Anything other than exactly four numbers, as when no manager sets the property, falls back
    // to the whole screen.
    if (area.size() != 4)
        return screen;
    return QRect(static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                 static_cast<int>(area[3]));
}

bool VirtualDisplay::closeByWindowManager(quint64 window) const {
    // -i makes wmctrl take the window as an id, written here in hex: 4194305 becomes 0x400001; -c
    // asks the window manager to close it.
    return runTool(
        QStringLiteral("wmctrl"),
        {QStringLiteral("-i"), QStringLiteral("-c"), QStringLiteral("0x%1").arg(window, 0, 16)},
        nullptr);
}

void VirtualDisplay::movePointer(QPoint to) const {
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())},
            nullptr);
}

void VirtualDisplay::pressButton() const {
    // Button 1 is held down until releaseButton(), so a drag can move the pointer between the two.
    runTool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")}, nullptr);
}

void VirtualDisplay::releaseButton() const {
    runTool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")}, nullptr);
}

// Moves and clicks in one xdotool run rather than two.
void VirtualDisplay::click(QPoint at) const {
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("click"), QStringLiteral("1")},
            nullptr);
}

void VirtualDisplay::pressKeys(const QString& keys) const {
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}, nullptr);
}

void VirtualDisplay::drag(QPoint from, QPoint to) const {
    movePointer(from);
    pressButton();
    const QPoint way = to - from;
    // At least three steps, otherwise one per kDragStep pixels rounded up: a 50-pixel drag makes
    // ceil(12.5) = 13 moves.
    const int steps = std::max(3, static_cast<int>(std::ceil(std::hypot(way.x(), way.y()) /
                                                             static_cast<double>(kDragStep))));
    for (int step = 1; step <= steps; ++step)
        movePointer(from + way * step / steps);
    // A last small move over the target, as a hand never stops dead on release.
    movePointer(to + QPoint(1, 1));
    movePointer(to);
    releaseButton();
}

QImage VirtualDisplay::grab(const QRect& area) const {
    // Clips the area to the screen; an area wholly off screen gives a null image.
    const QRect inside = area & QRect(QPoint(), m_screenSize);
    if (!m_connection || inside.isEmpty())
        return QImage();
    Display* display = xDisplay(m_connection);
    XImage* image = XGetImage(display, DefaultRootWindow(display), inside.x(), inside.y(),
                              static_cast<unsigned>(inside.width()),
                              static_cast<unsigned>(inside.height()), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage picture(inside.size(), QImage::Format_RGB32);
    for (int y = 0; y < inside.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < inside.width(); ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Each channel is masked, then shifted down 16, 8 or 0 bits, which places red, green
            // and blue for masks of 0xff0000, 0xff00 and 0xff.
            line[x] = qRgb(static_cast<int>((pixel & image->red_mask) >> 16),
                           static_cast<int>((pixel & image->green_mask) >> 8),
                           static_cast<int>(pixel & image->blue_mask));
        }
    }
    // XGetImage allocated the image, so it is freed once every pixel is copied.
    XDestroyImage(image);
    return picture;
}

QString VirtualDisplay::primarySelection() const {
    if (!m_connection)
        return QString();
    Display* display = xDisplay(m_connection);
    // The owner of a selection writes its answer into a property on a window, so a throwaway 1x1
    // window receives it.
    const Window requestor =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "GLEANERY_TEST_SELECTION", False);
    XConvertSelection(display, XA_PRIMARY, utf8, property, requestor, CurrentTime);
    XFlush(display);

    // The owner answers with a SelectionNotify on the requesting window.
    XEvent event{};
    bool answered = false;
    const QDeadlineTimer deadline(Deadline::kWaitMs);
    // Checks the queue, then sleeps in select until the connection has data or the deadline's
    // remainder runs out: 2500 ms left becomes a timeout of 2 s and 500000 µs.
    while (!answered && !deadline.hasExpired()) {
        if (XCheckTypedWindowEvent(display, requestor, SelectionNotify, &event)) {
            answered = true;
            break;
        }
        const int descriptor = ConnectionNumber(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(descriptor, &readable);
        const qint64 left = deadline.remainingTime();
        timeval timeout{static_cast<time_t>(left / 1000),
                        static_cast<suseconds_t>((left % 1000) * 1000)};
        select(descriptor + 1, &readable, nullptr, nullptr, &timeout);
    }

    QString text;
    // A property of None means the selection had no owner or the owner refused the conversion; the
    // text stays empty.
    if (answered && event.xselection.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        // Reads up to 1 << 20 units in one request and deletes the property after reading (True);
        // for 8-bit UTF-8 data, count is the number of bytes.
        if (XGetWindowProperty(display, requestor, property, 0, 1 << 20, True, AnyPropertyType,
                               &type, &format, &count, &remaining, &data) == Success &&
            data) {
            text = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                     static_cast<qsizetype>(count));
            XFree(data);
        }
    }
    // The requestor window is destroyed on every path, answered or not.
    XDestroyWindow(display, requestor);
    XFlush(display);
    return text;
}

int VirtualDisplay::bellsRung() const {
    if (!m_connection)
        return m_bells;
    Display* display = xDisplay(m_connection);
    // XSync first, so every bell event the server has sent is already in the queue.
    XSync(display, False);
    XEvent event{};
    // Takes only keyboard-extension events, counting those whose xkb_type is a bell; m_bells keeps
    // its total across calls, so the result counts every bell since startServer.
    while (XCheckTypedEvent(display, m_keyboardEvents, &event)) {
        if (reinterpret_cast<const XkbAnyEvent&>(event).xkb_type == XkbBellNotify)
            ++m_bells;
    }
    return m_bells;
}
