/*
 * Checks where the licence window is placed and that it works on screens other than a plain X
 * display. The first two tests run the installed program on a virtual X display: one under a
 * window manager with panels that shrink the work area, the other with a FrameAnswerer given
 * chosen, sometimes impossible, frame sides. The last two start the program with Qt's minimal or
 * VNC platform instead of X, with DISPLAY and WAYLAND_DISPLAY removed. The VNC test picks a port
 * with freePort, then drives the licence through VncViewer, a small remote frame buffer client
 * that only sends pointer events. Each test waits at most Deadline::kWaitMs for what it expects.
 */
#include "Centring.h"
#include "DesktopClients.h"
#include "EndToEnd.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace EndToEnd;

namespace {

using WindowManager = VirtualDisplay::WindowManager;
using Edge = Panel::Edge;

// Anchored at both ends, so only a window named exactly License matches.
const QString kLicenceWindow = QStringLiteral("^License$");
// Compared exactly against the client area, not the frame, in every test that finds the window.
constexpr QSize kLicenceClientSize(pixels(9420), pixels(8490));
// The licence text's box in client coordinates; only used to pick a pixel near its bottom that no
// text covers.
constexpr QRect kLicenceText = rect(1200, 1440, 7095, 4695);

// Clicked on its round indicator, half the option's height in from its top-left corner, not at its
// centre.
constexpr QRect kAcceptOption = rect(3480, 6360, 2655, 255);
constexpr QRect kNext = rect(2640, 7200, 1815, 615);
// The exact bytes that agree.dat holds after acceptance, line ending included; every check
// compares them byte for byte.
const QByteArray kAccepted = "yes\r\n";

// A TCP port on this machine that nothing listens on at the moment.
int freePort() {
    // The socket is only used to ask the kernel for a port and is closed before returning.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // sin_port stays 0 from the value-initialisation above, so bind lets the kernel choose a free
    // port, which getsockname then writes back into address.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Each step runs only if the one before it succeeded, so a failed socket call never reaches
    // bind.
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // Closed in every case, so that the program started later can bind the port itself.
    if (fd >= 0)
        ::close(fd);
    // 0 means failure; the caller checks for a positive port.
    return bound ? ntohs(address.sin_port) : 0;
}

// A viewer of a VNC server (the remote frame buffer protocol) that sends the pointer's
// presses, as a player at a remote screen does; it asks for no pictures.
class VncViewer {
public:
    // m_fd is -1 until connect opens a socket, and again after a refused connection.
    ~VncViewer() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Connects to the server on this machine and completes the greeting: true once the
    // server has said how large its screen is.
    bool connect(int port) {
        // A new socket on every call, since the caller retries connect until the server listens.
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A receive timeout of whole seconds, so a server that goes silent makes recv fail instead
        // of blocking the test; 10000 ms would give 10 s, and any part of a second is dropped.
        const timeval bound{Deadline::kWaitMs / 1000, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        // Refused while the server is not yet listening; false lets the caller's wait try again.
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
            return false;
        }
        // The viewer speaks the version that the server offers: 3.3 names the security type,
        // later ones list them for the viewer to choose from.
        const QByteArray version = receive(12);
        // Sending the server's own version back makes the viewer speak whatever version is
        // offered.
        if (!version.startsWith("RFB ") || !send(version))
            return false;
        // The digits are zero-padded and of fixed width, so a byte comparison orders versions: RFB
        // 003.008 and 003.007 pass, 003.003 does not.
        const bool listsTypes = version >= QByteArray("RFB 003.007\n");
        if (listsTypes) {
            // A count byte, then that many security types; type 1 needs no authentication and is
            // the one chosen. A count of 0 reads nothing, finds no 1 and fails.
            const QByteArray count = receive(1);
            if (count.isEmpty() || !receive(static_cast<uchar>(count[0])).contains('\x01') ||
                !send(QByteArray(1, '\x01')))
                return false;
            // Version 3.8 adds a 4-byte security result, where zero means success.
            if (version >= QByteArray("RFB 003.008\n") && receive(4) != QByteArray(4, '\0'))
                return false;
        } else if (receive(4) != QByteArray("\0\0\0\x01", 4)) {
            // Version 3.3 sends the one security type as a 32-bit big-endian number; only type 1
            // is accepted.
            return false;
        }
        // Shared, then the server's width, height, pixel format and name.
        if (!send(QByteArray(1, '\x01')))
            return false;
        // 2 bytes of width, 2 of height, 16 of pixel format and 4 of name length, all big-endian.
        const QByteArray init = receive(24);
        if (init.size() != 24)
            return false;
        // Bytes 04 00 03 00 give 1024 x 768.
        m_screen =
            QSize((uchar(init[0]) << 8) | uchar(init[1]), (uchar(init[2]) << 8) | uchar(init[3]));
        // The name length sits in the last four of the 24 bytes.
        const quint32 nameLength = (quint32(uchar(init[20])) << 24) | (uchar(init[21]) << 16) |
                                   (uchar(init[22]) << 8) | uchar(init[23]);
        // The name is read out so the greeting is fully consumed; true only if all of it arrived.
        return receive(nameLength).size() == qsizetype(nameLength);
    }

    QSize screen() const { return m_screen; }

    // Button 1 pressed, then every button released, at the same point: one left click.
    bool click(QPoint at) { return pointer(at, 1) && pointer(at, 0); }

private:
    // A pointer event: message type 5, the button mask, then x and y as big-endian 16-bit numbers;
    // x = 300 is sent as 0x01, 0x2C.
    bool pointer(QPoint at, char buttons) {
        const char event[] = {5,
                              buttons,
                              char(at.x() >> 8),
                              char(at.x() & 0xff),
                              char(at.y() >> 8),
                              char(at.y() & 0xff)};
        return send(QByteArray(event, sizeof event));
    }

    // MSG_NOSIGNAL turns a closed connection into a failed send rather than a SIGPIPE that ends
    // the test; a partial send also counts as failure.
    bool send(const QByteArray& bytes) {
        return ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }

    // recv may return fewer bytes than asked, so it loops; on timeout, close or error it returns
    // only what arrived, which callers detect by size or by comparison.
    QByteArray receive(qsizetype size) {
        QByteArray bytes(size, '\0');
        qsizetype done = 0;
        while (done < size) {
            const ssize_t got = ::recv(m_fd, bytes.data() + done, size_t(size - done), 0);
            if (got <= 0)
                return bytes.left(done);
            done += got;
        }
        return bytes;
    }

    int m_fd = -1;
    // Empty until a greeting completes.
    QSize m_screen;
};

// One panel of a data row: the screen edge it lies along and its thickness in pixels.
struct PanelPlace {
    Edge edge;
    int thickness;
};

} // namespace

// Lets a list of panels be a column of test data for QFETCH.
Q_DECLARE_METATYPE(QList<PanelPlace>)

class EndToEndScreens : public QObject {
    Q_OBJECT

private slots:
    void theLicenceIsCentredOnTheAreaThatPanelsLeaveFree_data();
    void theLicenceIsCentredOnTheAreaThatPanelsLeaveFree();
    void aFrameThatCannotBeRealIsLeftOut_data();
    void aFrameThatCannotBeRealIsLeftOut();
    void theLicenceShowsOnAPlatformThatNeedsNoXDisplay();
    void theLicenceCanBeAcceptedOnAVncScreen();
};

// Each expected area is the screen less the panels' strips: bottom 120 and right 300 on 1280 x
// 1024 leave 1280 - 300 = 980 by 1024 - 120 = 904 at the origin.
void EndToEndScreens::theLicenceIsCentredOnTheAreaThatPanelsLeaveFree_data() {
    QTest::addColumn<QList<PanelPlace>>("panels");
    QTest::addColumn<QRect>("area");
    // On a screen of 1280 x 1024.
    QTest::newRow("a panel along the top")
        << QList<PanelPlace>{{Edge::Top, 160}} << QRect(0, 160, 1280, 864);
    QTest::newRow("a panel along the left")
        << QList<PanelPlace>{{Edge::Left, 240}} << QRect(240, 0, 1040, 1024);
    QTest::newRow("panels along the bottom and the right")
        << QList<PanelPlace>{{Edge::Bottom, 120}, {Edge::Right, 300}} << QRect(0, 0, 980, 904);
}

void EndToEndScreens::theLicenceIsCentredOnTheAreaThatPanelsLeaveFree() {
    QFETCH(QList<PanelPlace>, panels);
    QFETCH(QRect, area);
    E2E_SET_UP(display, program, WindowManager::Openbox);
    const QString name = display.environment().value(QStringLiteral("DISPLAY"));
    // Holds each Panel for the whole test, so the strips stay reserved while the program starts.
    std::vector<std::unique_ptr<Panel>> shown;
    for (const PanelPlace& panel : panels) {
        shown.push_back(std::make_unique<Panel>(name, VirtualDisplay::kScreenSize, panel.edge,
                                                panel.thickness));
        QVERIFY(shown.back()->shown());
    }
    // The window manager takes the panels' strips out of the area it gives to windows.
    QVERIFY2(QTest::qWaitFor([&] { return display.workArea() == area; }, Deadline::kWaitMs),
             qPrintable(placementText(QRect(), QRect(), display.workArea())));

    // Started only once the work area matches, so the program sees the panels when it places the
    // window.
    program.start(display);
    const quint64 licence = waitForWindow(display, kLicenceWindow);
    QVERIFY2(licence, qPrintable(program.errorOutput()));
    const QRect whole = display.frameGeometry(licence);
    const QRect inside = display.windowGeometry(licence);
    const QString seen = placementText(whole, inside, area);
    QCOMPARE(inside.size(), kLicenceClientSize);
    // A whole window taller than its inside shows that the window manager framed it.
    QVERIFY2(whole.height() > inside.height(), qPrintable(seen));
    QVERIFY2(area.contains(whole), qPrintable(seen));
    // Each axis is checked against the work area, not the whole screen.
    QVERIFY2(centredOrAtStart(whole.x(), whole.width(), area.x(), area.width()), qPrintable(seen));
    QVERIFY2(centredOrAtStart(whole.y(), whole.height(), area.y(), area.height()),
             qPrintable(seen));
}

// Every row but the first expects no margins: a frame that cannot be real is ignored, so the
// window is placed by its inside alone.
void EndToEndScreens::aFrameThatCannotBeRealIsLeftOut_data() {
    QTest::addColumn<FrameAnswerer::Sides>("sides");
    QTest::addColumn<QMargins>("frame");
    // Left, right, top, bottom.
    QTest::newRow("an ordinary frame, as a check that the answer is read")
        << FrameAnswerer::Sides{4, 6, 30, 8} << QMargins(4, 30, 6, 8);
    // 4000000000 does not fit a signed 32-bit number.
    QTest::newRow("4000000000 on every side")
        << FrameAnswerer::Sides{4000000000, 4000000000, 4000000000, 4000000000} << QMargins();
    // 0x80000000 is the most negative 32-bit number when read as signed.
    QTest::newRow("0x80000000 on every side")
        << FrameAnswerer::Sides{0x80000000, 0x80000000, 0x80000000, 0x80000000} << QMargins();
    QTest::newRow("0x80000000 on the left alone")
        << FrameAnswerer::Sides{0x80000000, 4, 30, 4} << QMargins();
    QTest::newRow("0xffffffff, -1 as a signed number, on top")
        << FrameAnswerer::Sides{4, 4, 0xffffffff, 4} << QMargins();
    // The screen is 1280 x 1024.
    QTest::newRow("taller than the screen") << FrameAnswerer::Sides{4, 4, 1100, 4} << QMargins();
    // 700 + 700 = 1400 is wider than 1280, though each side alone is narrower; taller than the
    // screen, above, is 4 + 1100 = 1104 against 1024.
    QTest::newRow("wider than the screen, each side narrower")
        << FrameAnswerer::Sides{700, 700, 30, 4} << QMargins();
}

void EndToEndScreens::aFrameThatCannotBeRealIsLeftOut() {
    QFETCH(FrameAnswerer::Sides, sides);
    QFETCH(QMargins, frame);
    // No window manager, so FrameAnswerer is the only thing that answers the program's frame
    // request.
    E2E_SET_UP(display, program, WindowManager::None);
    const FrameAnswerer manager(display.environment().value(QStringLiteral("DISPLAY")), sides);
    QVERIFY(manager.running());

    program.start(display);
    const quint64 licence = waitForWindow(display, kLicenceWindow);
    QVERIFY2(licence, qPrintable(program.errorOutput()));
    // Proves the program asked; without this an empty expected frame would pass even if the sides
    // were never read.
    QVERIFY(manager.answered() > 0);
    // No frame is drawn: the window is its inside, placed as if the frame were around it.
    const QRect inside = display.windowGeometry(licence);
    // The whole window is rebuilt from the inside and the expected margins, e.g. 4, 30, 6, 8 make
    // it 10 wider and 38 taller.
    const QRect whole = inside.marginsAdded(frame);
    const QRect screen(QPoint(), VirtualDisplay::kScreenSize);
    const QString seen = placementText(whole, inside, screen);
    QCOMPARE(inside.size(), kLicenceClientSize);
    QVERIFY2(screen.contains(whole), qPrintable(seen));
    QVERIFY2(centredOrAtStart(whole.x(), whole.width(), 0, screen.width()), qPrintable(seen));
    QVERIFY2(centredOrAtStart(whole.y(), whole.height(), 0, screen.height()), qPrintable(seen));
}

// The toolkit's minimal platform draws no screen, but saves what each window shows in a
// picture file in the working folder when asked to.
void EndToEndScreens::theLicenceShowsOnAPlatformThatNeedsNoXDisplay() {
    // Built without a virtual display, since this platform needs none.
    InstalledProgram program;
    QVERIFY2(program.failure().isEmpty(), qPrintable(program.failure()));
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With both display variables gone, only the platform named below is available.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
    // This is what asks the minimal platform to save pictures.
    environment.insert(QStringLiteral("QT_DEBUG_BACKINGSTORE"), QStringLiteral("1"));
    // A private runtime folder for this run, removed with the QTemporaryDir.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    program.start(environment);
    const QDir working(program.workingFolder());
    QImage shown;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     // Sorted by name, and the last one is read.
                     const QStringList pictures =
                         working.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
                     if (!pictures.isEmpty())
                         shown = QImage(working.filePath(pictures.last()));
                     // Stops on a picture that loads or on the program ending; the next check
                     // tells the two apart.
                     return !shown.isNull() || !program.isRunning();
                 },
                 Deadline::kWaitMs),
             qPrintable(program.errorOutput()));
    QVERIFY2(program.isRunning(), qPrintable(program.errorOutput()));
    QCOMPARE(shown.size(), kLicenceClientSize);
    // The licence text's white box, below its last line of text.
    const QPoint blank(kLicenceText.center().x(), kLicenceText.bottom() - 20);
    QCOMPARE(QColor(shown.pixel(blank)), QColor(255, 255, 255));
}

// A player at a remote screen, served by the toolkit's VNC platform, accepts the licence.
void EndToEndScreens::theLicenceCanBeAcceptedOnAVncScreen() {
    InstalledProgram program;
    QVERIFY2(program.failure().isEmpty(), qPrintable(program.failure()));
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // Chosen before the start, because the port is passed to the platform in its specification.
    const int port = freePort();
    QVERIFY(port > 0);
    constexpr QSize kScreen(1024, 768);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // With a port of 5901 this reads vnc:size=1024x768:port=5901.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=%1x%2:port=%3")
                                                              .arg(kScreen.width())
                                                              .arg(kScreen.height())
                                                              .arg(port));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    program.start(environment);
    VncViewer viewer;
    // connect fails until the server listens, so it is retried; the program ending stops the wait
    // early.
    QVERIFY2(QTest::qWaitFor([&] { return viewer.connect(port) || !program.isRunning(); },
                             Deadline::kWaitMs),
             qPrintable(program.errorOutput()));
    QVERIFY2(program.isRunning(), qPrintable(program.errorOutput()));
    QCOMPARE(viewer.screen(), kScreen);
    // The screen has no window manager and so no frame: the inside is centred.
    const QPoint client((kScreen.width() - kLicenceClientSize.width()) / 2,
                        (kScreen.height() - kLicenceClientSize.height()) / 2);
    // Same indicator offset as for the option buttons elsewhere: half the option's height on both
    // axes.
    const QPoint indicator(kAcceptOption.height() / 2, kAcceptOption.height() / 2);
    // The window may show a moment after the server answers: click until the file changes.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     // Both clicks are sent on every poll, accept before Next, so a click lost
                     // before the window showed is repeated.
                     viewer.click(client + kAcceptOption.topLeft() + indicator);
                     viewer.click(client + kNext.center());
                     return program.read(QStringLiteral("agree.dat")) == kAccepted;
                 },
                 Deadline::kWaitMs),
             program.read(QStringLiteral("agree.dat")).toHex(' ').constData());
    QVERIFY(program.isRunning());
}

// The test process itself needs no GUI; the program runs as a separate process.
QTEST_GUILESS_MAIN(EndToEndScreens)
#include "tst_e2e_screens.moc"
