/*
 * Tests the program's start-up up to and around the licence window: it shows while agree.dat does
 * not record acceptance, it can be accepted by mouse or keyboard, leaving it in any other way ends
 * the program without touching agree.dat, and a missing agree.dat gets a message naming the file.
 * Most tests build a virtual X display and an installed copy of the program with E2E_SET_UP, drive
 * the windows with clicks, drags and keys, then check agree.dat, the visible windows and the exit
 * status. Placement, the shipped licence text and the window manager hints are checked the same
 * way. The last test builds its own environment from chosen DISPLAY, WAYLAND_DISPLAY and
 * QT_QPA_PLATFORM values and compares the program's error output in full.
 */
#include "Centring.h"
#include "EndToEnd.h"
#include "ScreenReading.h"
#include "WindowHints.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace EndToEnd;

namespace {

using WindowManager = VirtualDisplay::WindowManager;

// Anchored at both ends, so only a window named exactly License matches.
const QString kLicenceWindow = QStringLiteral("^License$");
// Anchored only at the start, so any window whose name begins with this title matches, whatever
// follows.
const QString kAnyFrame = QStringLiteral("^Gleanery Hunt");
// The exact bytes written on acceptance, compared byte for byte.
const QByteArray kAccepted = "yes\r\n";

// The agreement window's controls, in its client area.
constexpr QRect kAcceptOption = rect(3480, 6360, 2655, 255);
constexpr QRect kDeclineOption = rect(3480, 6720, 3255, 255);
constexpr QRect kNext = rect(2640, 7200, 1815, 615);
constexpr QRect kCancel = rect(4920, 7200, 1575, 615);
// Clicked at its centre to give the text focus before selecting it all.
constexpr QRect kLicenceText = rect(1200, 1440, 7095, 4695);
// Compared exactly against the client area, not the frame.
constexpr QSize kLicenceClientSize(pixels(9420), pixels(8490));

// GLEANERY_SOURCE_DIR comes from the build, so this is the licence file as held in the source
// tree.
const QString kShippedLicence = QStringLiteral(GLEANERY_SOURCE_DIR "/data/license.txt");

// The lines of a text, each without its line ending.
QStringList linesOf(const QString& text) {
    // A text ending in a line break leaves one empty last piece, which is dropped: "a\r\nb\r\n"
    // gives a and b, "a\n\n" gives a and an empty line, and an empty text gives no lines.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        // Only one trailing carriage return is removed, so CRLF and LF texts compare equal.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// A Unix socket that listens at a path, and accepts nobody, for as long as it lives.
class ListeningSocket {
public:
    // The socket is opened here; if opening, binding or listening fails the object simply reports
    // that it is not listening.
    explicit ListeningSocket(const QString& path)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // >= keeps room for the terminating NUL in sun_path; a path that is too long leaves the
        // socket unbound.
        if (m_fd < 0 || name.size() >= qsizetype(sizeof address.sun_path))
            return;
        // address was zeroed above, so the byte after the copied name is already the terminator.
        std::copy(name.begin(), name.end(), address.sun_path);
        // Nothing ever accepts, so a connecting client sits in the backlog unanswered.
        m_listening =
            ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_fd, 1) == 0;
    }
    ~ListeningSocket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Not copyable, so the descriptor is closed exactly once.
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    bool listening() const { return m_listening; }

private:
    // -1 when socket creation failed; the destructor then closes nothing.
    int m_fd;
    bool m_listening = false;
};

// An option button is clicked on its round indicator at its left end.
QPoint indicatorOf(const QRect& option) {
    // The indicator is taken as a square as high as the option, and the click goes to that
    // square's centre.
    return option.topLeft() + QPoint(option.height() / 2, option.height() / 2);
}

} // namespace

class EndToEndStartup : public QObject {
    Q_OBJECT

private slots:
    void licenceShowsWhileNotAccepted_data();
    void licenceShowsWhileNotAccepted();
    void acceptingByMouseRecordsItAndLaterStartsSkipTheLicence();
    void theLicenceCanBeAcceptedWithTheKeyboardAlone();
    void leavingWithoutAcceptingEndsAndKeepsAgreeDat_data();
    void leavingWithoutAcceptingEndsAndKeepsAgreeDat();
    void windowManagerCloseOnTheLicenceEndsTheProgram();
    void missingAgreeDatShowsTheStandardMessageNamingIt();
    void theLicenceWindowIsCentredFrameIncluded_data();
    void theLicenceWindowIsCentredFrameIncluded();
    void theShippedLicenceShowsEveryLine();
    void theLicenceWindowAsksForASizableBorderAndNoButtons();
    void aDisplayThatCannotBeOpenedGetsTheGamesOwnMessage_data();
    void aDisplayThatCannotBeOpenedGetsTheGamesOwnMessage();
};

// An empty value keeps the agree.dat that the set-up installed; the second row has a first field
// of no, quoted, followed by more text.
void EndToEndStartup::licenceShowsWhileNotAccepted_data() {
    QTest::addColumn<QByteArray>("agreeDat");
    QTest::newRow("the shipped file") << QByteArray();
    QTest::newRow("quoted, with more after a comma") << QByteArray("\"no\",later text\r\n");
}

void EndToEndStartup::licenceShowsWhileNotAccepted() {
    QFETCH(QByteArray, agreeDat);
    E2E_SET_UP(display, program, WindowManager::None);
    // Written only for rows that give contents.
    if (!agreeDat.isEmpty())
        program.write(QStringLiteral("agree.dat"), agreeDat);
    // Read after any write, so the final comparison is against what the program found at start.
    const QByteArray before = program.read(QStringLiteral("agree.dat"));

    program.start(display);
    const quint64 licence = waitForWindow(display, kLicenceWindow);
    QVERIFY2(licence, qPrintable(program.errorOutput()));
    QCOMPARE(display.windowName(licence), QStringLiteral("License"));
    QCOMPARE(display.windowGeometry(licence).size(), kLicenceClientSize);
    // It is the only window: the frame does not exist yet, and the program waits.
    QVERIFY(display.visibleWindows(kAnyFrame).isEmpty());
    // The program keeps waiting on the licence rather than ending.
    QVERIFY(program.isRunning());
    // Merely showing the licence must not rewrite agree.dat.
    QCOMPARE(program.read(QStringLiteral("agree.dat")), before);
}

void EndToEndStartup::acceptingByMouseRecordsItAndLaterStartsSkipTheLicence() {
    E2E_SET_UP(display, program, WindowManager::None);
    // Whatever the file held before, acceptance replaces all of it.
    program.write(QStringLiteral("agree.dat"), "no,and a longer tail that must not survive\r\n");

    // Without a window manager there is no frame, so the window's top-left is the client area's.
    program.start(display);
    const quint64 licence = waitForWindow(display, kLicenceWindow);
    QVERIFY2(licence, qPrintable(program.errorOutput()));
    // Control positions are in client coordinates; adding the window's top-left turns them into
    // screen coordinates for the clicks.
    const QPoint client = display.windowGeometry(licence).topLeft();
    display.click(client + indicatorOf(kAcceptOption));
    display.click(client + kNext.center());

    // agree.dat is written after the click is handled, so the test waits for it.
    QVERIFY2(QTest::qWaitFor([&] { return program.read(QStringLiteral("agree.dat")) == kAccepted; },
                             Deadline::kWaitMs),
             program.read(QStringLiteral("agree.dat")).toHex(' ').constData());
    QVERIFY(waitForWindow(display, kAnyFrame));
    // The licence window must go away once the main window appears.
    QVERIFY(QTest::qWaitFor([&] { return display.visibleWindows(kLicenceWindow).isEmpty(); },
                            Deadline::kWaitMs));
    QVERIFY(program.isRunning());
    // Stopped so that the next start reads the agree.dat just written.
    program.stop();

    // The next start goes straight to the frame.
    bool licenceShown = false;
    // licenceShown latches any sighting during polling, so a licence window that shows only
    // briefly still fails the test.
    program.start(display);
    QVERIFY(QTest::qWaitFor(
        [&] {
            licenceShown = licenceShown || !display.visibleWindows(kLicenceWindow).isEmpty();
            return !display.visibleWindows(kAnyFrame).isEmpty();
        },
        Deadline::kWaitMs));
    QVERIFY(!licenceShown);
    // Besides never being visible, no licence window exists at all.
    QVERIFY(display.anyWindows(kLicenceWindow).isEmpty());
    QCOMPARE(program.read(QStringLiteral("agree.dat")), kAccepted);
}

void EndToEndStartup::theLicenceCanBeAcceptedWithTheKeyboardAlone() {
    // Under a window manager, which gives the licence window focus.
    E2E_SET_UP(display, program, WindowManager::Openbox);

    program.start(display);
    const quint64 licence = waitForWindow(display, kLicenceWindow);
    QVERIFY2(licence, qPrintable(program.errorOutput()));
    // Keys go to the focused window, so none are sent before the licence has focus.
    QVERIFY(QTest::qWaitFor([&] { return display.focusedWindow() == licence; }, Deadline::kWaitMs));
    // The focus starts in the licence text: Tab goes on to "I accept", Space chooses it, Tab
    // goes on to "Next >" and Space presses it.
    display.pressKeys(QStringLiteral("Tab"));
    display.pressKeys(QStringLiteral("space"));
    display.pressKeys(QStringLiteral("Tab"));
    display.pressKeys(QStringLiteral("space"));

    QVERIFY2(QTest::qWaitFor([&] { return program.read(QStringLiteral("agree.dat")) == kAccepted; },
                             Deadline::kWaitMs),
             program.read(QStringLiteral("agree.dat")).toHex(' ').constData());
    QVERIFY(waitForWindow(display, kAnyFrame));
}

// Each row ends in something other than Next after accepting: Cancel, Next with nothing or decline
// chosen, or Cancel even after accepting.
void EndToEndStartup::leavingWithoutAcceptingEndsAndKeepsAgreeDat_data() {
    QTest::addColumn<QList<QRect>>("clicks");
    QTest::newRow("Cancel") << QList<QRect>{kCancel};
    QTest::newRow("Next > with no option chosen") << QList<QRect>{kNext};
    QTest::newRow("Next > after declining") << QList<QRect>{kDeclineOption, kNext};
    QTest::newRow("Next > after accepting, then declining")
        << QList<QRect>{kAcceptOption, kDeclineOption, kNext};
    QTest::newRow("Cancel after accepting") << QList<QRect>{kAcceptOption, kCancel};
}

void EndToEndStartup::leavingWithoutAcceptingEndsAndKeepsAgreeDat() {
    QFETCH(QList<QRect>, clicks);
    E2E_SET_UP(display, program, WindowManager::None);
    const QByteArray before = program.read(QStringLiteral("agree.dat"));
    // A non-empty agree.dat at start makes the unchanged comparison meaningful.
    QVERIFY(!before.isEmpty());

    program.start(display);
    const quint64 licence = waitForWindow(display, kLicenceWindow);
    QVERIFY2(licence, qPrintable(program.errorOutput()));
    const QPoint client = display.windowGeometry(licence).topLeft();
    for (const QRect& control : clicks) {
        // Option buttons are clicked on their indicator, push buttons at their centre.
        const bool isOption = control == kAcceptOption || control == kDeclineOption;
        display.click(client + (isOption ? indicatorOf(control) : control.center()));
    }

    // Leaving this way is an ordinary end: exit status 0, agree.dat untouched, and the main frame
    // never created.
    QVERIFY2(program.waitForExit(), "the program did not end");
    QVERIFY(program.exitedNormally());
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.read(QStringLiteral("agree.dat")), before);
    QVERIFY(display.anyWindows(kAnyFrame).isEmpty());
}

void EndToEndStartup::windowManagerCloseOnTheLicenceEndsTheProgram() {
    // Needs a window manager to deliver the close request.
    E2E_SET_UP(display, program, WindowManager::Openbox);
    const QByteArray before = program.read(QStringLiteral("agree.dat"));

    program.start(display);
    const quint64 licence = waitForWindow(display, kLicenceWindow);
    QVERIFY2(licence, qPrintable(program.errorOutput()));
    QVERIFY(display.closeByWindowManager(licence));

    QVERIFY2(program.waitForExit(), "the program did not end");
    QVERIFY(program.exitedNormally());
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.read(QStringLiteral("agree.dat")), before);
}

// Without agree.dat the program shows a message box and ends with a failure status.
void EndToEndStartup::missingAgreeDatShowsTheStandardMessageNamingIt() {
    E2E_SET_UP(display, program, WindowManager::None);
    program.remove(QStringLiteral("agree.dat"));

    program.start(display);
    // Until the frame loads, the application's title is "Gleanery".
    const quint64 box = waitForWindow(display, QStringLiteral("^Gleanery$"));
    QVERIFY2(box, qPrintable(program.errorOutput()));
    QCOMPARE(display.windowName(box), QStringLiteral("Gleanery"));
    const QRect place = display.windowGeometry(box);

    // The message text, then the button's caption: select the text with the mouse as a user
    // would, and read what the selection holds.
    QList<QRect> bands;
    // The grab is retried until at least two text bands show, since the box may be mapped before
    // it is drawn.
    QVERIFY(QTest::qWaitFor(
        [&] {
            bands = ScreenReading::textBands(display.grab(place));
            return bands.size() >= 2;
        },
        Deadline::kWaitMs));
    // Bands are found inside the grab, so they are moved by the window's position into screen
    // coordinates; the first is taken as the message, the last as the OK caption.
    const QRect message = bands.first().translated(place.topLeft());
    const QRect okCaption = bands.last().translated(place.topLeft());
    // The press lands on the first letter: a press beside the text selects nothing.
    display.drag(QPoint(message.left() + 1, message.center().y()),
                 QPoint(message.right() + 2, message.center().y()));
    // Filled by the drag above through the X primary selection, which may arrive a moment later.
    QString selected;
    QVERIFY(QTest::qWaitFor(
        [&] {
            selected = display.primarySelection();
            return !selected.isEmpty();
        },
        Deadline::kWaitMs));
    // The message must name the full path of agree.dat in the program's folder.
    QVERIFY2(selected.contains(program.filePath(QStringLiteral("agree.dat"))),
             qPrintable(selected));
    // The box waits for OK rather than ending on its own.
    QVERIFY(program.isRunning());

    display.click(okCaption.center());
    QVERIFY2(program.waitForExit(), "the program did not end after OK");
    QVERIFY(program.exitedNormally());
    // Any non-zero status passes, and neither the licence nor the main frame was ever created.
    QVERIFY(program.exitCode() != 0);
    QVERIFY(display.anyWindows(kLicenceWindow).isEmpty());
    QVERIFY(display.anyWindows(kAnyFrame).isEmpty());
}

// Each window manager on a screen larger and one smaller than the window.
void EndToEndStartup::theLicenceWindowIsCentredFrameIncluded_data() {
    QTest::addColumn<WindowManager>("windowManager");
    QTest::addColumn<QSize>("screen");
    QTest::newRow("no window manager") << WindowManager::None << QSize(1280, 1024);
    QTest::newRow("openbox") << WindowManager::Openbox << QSize(1280, 1024);
    // The window with its frame is taller than the screen: its title bar stays on it.
    QTest::newRow("openbox, a screen smaller than the window")
        << WindowManager::Openbox << QSize(640, 480);
    QTest::newRow("no window manager, a screen smaller than the window")
        << WindowManager::None << QSize(640, 480);
}

void EndToEndStartup::theLicenceWindowIsCentredFrameIncluded() {
    QFETCH(WindowManager, windowManager);
    QFETCH(QSize, screen);
    // The display is built at the row's screen size.
    E2E_SET_UP_SCREEN(display, program, windowManager, screen);

    program.start(display);
    const quint64 licence = waitForWindow(display, kLicenceWindow);
    QVERIFY2(licence, qPrintable(program.errorOutput()));
    // Read where it first shows: a window that jumped there later would have been seen
    // elsewhere first.
    const QRect whole = display.frameGeometry(licence);
    const QRect inside = display.windowGeometry(licence);
    const QRect area = display.workArea();
    const QString seen = placementText(whole, inside, area);
    QCOMPARE(inside.size(), kLicenceClientSize);
    // Under a window manager the frame is measured, not the inside alone.
    QCOMPARE(whole.height() > inside.height(), windowManager == WindowManager::Openbox);
    // A frame that did not enclose the inside would mean the two geometries were read
    // inconsistently.
    QVERIFY2(whole.contains(inside), qPrintable(seen));
    QVERIFY2(centredOrAtStart(whole.x(), whole.width(), area.x(), area.width()), qPrintable(seen));
    QVERIFY2(centredOrAtStart(whole.y(), whole.height(), area.y(), area.height()),
             qPrintable(seen));
}

void EndToEndStartup::theShippedLicenceShowsEveryLine() {
    E2E_SET_UP(display, program, WindowManager::None);
    QFile shipped(kShippedLicence);
    QVERIFY2(shipped.open(QIODevice::ReadOnly), qPrintable(kShippedLicence));
    const QByteArray licence = shipped.readAll();
    // The game reads its text files as UTF-8.
    const QStringList lines = linesOf(QString::fromUtf8(licence));
    // Guards against an empty shipped file, which would make the final comparison pass trivially.
    QVERIFY2(std::any_of(lines.begin(), lines.end(),
                         [](const QString& line) { return !line.trimmed().isEmpty(); }),
             "the shipped license.txt holds no text");
    // The installed copy must equal the source tree's file byte for byte.
    QCOMPARE(program.read(QStringLiteral("license.txt")), licence);
    // The test relies on the set-up's agree.dat refusing, so the licence shows.
    QCOMPARE(program.read(QStringLiteral("agree.dat")), QByteArray("no\r\n"));

    program.start(display);
    const quint64 licenceWindow = waitForWindow(display, kLicenceWindow);
    QVERIFY2(licenceWindow, qPrintable(program.errorOutput()));
    // Select the whole text as a user would, and read what the selection holds.
    display.click(display.windowGeometry(licenceWindow).topLeft() + kLicenceText.center());
    // ctrl+a selects all the text once the click has given it focus; the selection is read from
    // the X primary selection.
    display.pressKeys(QStringLiteral("ctrl+a"));
    QString selected;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     selected = display.primarySelection();
                     return !selected.isEmpty();
                 },
                 Deadline::kWaitMs),
             "nothing in the licence text could be selected");
    // Every line of the file, each followed by a line break.
    QCOMPARE(linesOf(selected), lines);
    // The last line is followed by a line break too, which linesOf drops before comparing.
    QVERIFY(selected.endsWith(QLatin1Char('\n')));
}

void EndToEndStartup::theLicenceWindowAsksForASizableBorderAndNoButtons() {
    E2E_SET_UP(display, program, WindowManager::Openbox);
    program.start(display);
    const quint64 licence = waitForWindow(display, kLicenceWindow);
    QVERIFY2(licence, qPrintable(program.errorOutput()));
    const WindowHints hints =
        WindowHints::of(display.environment().value(QStringLiteral("DISPLAY")), licence);
    // read is false when the window set no hints at all; the checks below would then mean nothing.
    QVERIFY2(hints.read, "the licence window gives no size hints");

    // No control box: neither a minimise, a maximise nor a close button, nor their commands;
    // the window can still be moved and resized.
    using Hint = WindowHints;
    // The functions the window allows the window manager to offer.
    const quint32 functions = hints.allowedFunctions();
    // Minimise, maximise and close must all be clear.
    QCOMPARE(functions & (Hint::kFunctionMinimise | Hint::kFunctionMaximise | Hint::kFunctionClose),
             0u);
    // Resize and move must both be set.
    QCOMPARE(functions & (Hint::kFunctionResize | Hint::kFunctionMove),
             Hint::kFunctionResize | Hint::kFunctionMove);
    // Decorations are checked only when the window asks for some; when it does, no minimise,
    // maximise or menu, but a border, resize handles and a title.
    if (const std::optional<quint32> decorations = hints.askedDecorations()) {
        QCOMPARE(*decorations & (Hint::kDecorationMinimise | Hint::kDecorationMaximise |
                                 Hint::kDecorationMenu),
                 0u);
        const quint32 sizableTitled =
            Hint::kDecorationBorder | Hint::kDecorationResizeHandles | Hint::kDecorationTitle;
        QCOMPARE(*decorations & sizableTitled, sizableTitled);
    }

    // The ordinary sizable border: no size limit holds the window at the size it shows in.
    const QSize size = display.windowGeometry(licence).size();
    QCOMPARE(size, kLicenceClientSize);
    // Each limit must be strictly beyond the shown size on both axes, so the window can still grow
    // and shrink.
    if (hints.maximumSize) {
        QVERIFY2(hints.maximumSize->width() > size.width() &&
                     hints.maximumSize->height() > size.height(),
                 qPrintable(QStringLiteral("at most %1x%2")
                                .arg(hints.maximumSize->width())
                                .arg(hints.maximumSize->height())));
    }
    if (hints.minimumSize) {
        QVERIFY2(hints.minimumSize->width() < size.width() &&
                     hints.minimumSize->height() < size.height(),
                 qPrintable(QStringLiteral("at least %1x%2")
                                .arg(hints.minimumSize->width())
                                .arg(hints.minimumSize->height())));
    }
}

// The display column is a keyword the test turns into a DISPLAY value, optionally prefixed with a
// Wayland case before a comma; an empty platform leaves QT_QPA_PLATFORM unset. A %1 left in the
// message is filled by the test with the display name it chose.
void EndToEndStartup::aDisplayThatCannotBeOpenedGetsTheGamesOwnMessage_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("message");
    // %1 becomes the DISPLAY value that could not be opened.
    const QString cannotOpen =
        "gleanery-hunt: cannot open display \"%1\"; start it on a running desktop, or under a "
        "virtual one such as Xvfb (xvfb-run ./gleanery-hunt).\n";
    // With DISPLAY unset there is no name to quote, so the message differs.
    QTest::newRow("DISPLAY unset")
        << "unset"
        << ""
        << "gleanery-hunt: no display found; start it on a desktop, or under a virtual one such "
           "as Xvfb (xvfb-run ./gleanery-hunt).\n";
    QTest::newRow("DISPLAY names a display with no server") << "no server"
                                                            << "" << cannotOpen;
    QTest::newRow("the same, with the X11 platform named") << "no server"
                                                           << "xcb" << cannotOpen;
    QTest::newRow("DISPLAY names a screen that the server lacks") << "no such screen"
                                                                  << "" << cannotOpen;
    QTest::newRow("DISPLAY names a negative screen") << "negative screen"
                                                     << "" << cannotOpen;
    QTest::newRow("DISPLAY names no screen after its dot") << "no screen number"
                                                           << "" << cannotOpen;
    // Printed escaped, so that the message stays one line.
    QTest::newRow("DISPLAY holds control characters")
        << "control characters"
        << ""
        << "gleanery-hunt: cannot open display \"%1\\n\\t\\\\\"; start it on a running "
           "desktop, or under a virtual one such as Xvfb (xvfb-run ./gleanery-hunt).\n";
    QTest::newRow("the X11 platform named, DISPLAY unset")
        << "unset"
        << "xcb"
        << "gleanery-hunt: no display found; start it on a desktop, or under a virtual one such "
           "as Xvfb (xvfb-run ./gleanery-hunt).\n";
    // %1 is filled per row: with nothing when DISPLAY is unset, or with ' or "%1"', whose new %1
    // the test later fills with the X name.
    const QString cannotOpenWayland =
        "gleanery-hunt: cannot open display \"wayland-9\"%1; start it on a running desktop, or "
        "under a virtual one such as Xvfb (xvfb-run ./gleanery-hunt).\n";
    QTest::newRow("a Wayland display with no server, DISPLAY unset")
        << "wayland, unset"
        << "" << cannotOpenWayland.arg("");
    QTest::newRow("a Wayland display with no server, DISPLAY with none")
        << "wayland, no server"
        << "" << cannotOpenWayland.arg(" or \"%1\"");
    // The toolkit would go on to the X display and crash there.
    QTest::newRow("a Wayland display with no server, DISPLAY a negative screen")
        << "wayland, negative screen"
        << "" << cannotOpenWayland.arg(" or \"%1\"");
    // The toolkit goes on to the X display when the Wayland one fails it, and gives up.
    QTest::newRow("a Wayland socket that answers, DISPLAY with no server")
        << "wayland answers, no server"
        << "" << cannotOpenWayland.arg(" or \"%1\"");
    // %1 is the platform specification exactly as given in QT_QPA_PLATFORM.
    const QString cannotStart =
        "gleanery-hunt: cannot start the display platform \"%1\"; start it on a running "
        "desktop, or under a virtual one such as Xvfb (xvfb-run ./gleanery-hunt).\n";
    QTest::newRow("a platform that the toolkit lacks") << "unset"
                                                       << "nonesuch" << cannotStart.arg("nonesuch");
    QTest::newRow("the frame-buffer platform with no frame buffer")
        << "unset"
        << "linuxfb:fb=/nonexistent/fb0" << cannotStart.arg("linuxfb:fb=/nonexistent/fb0");
    QTest::newRow("the frame-buffer platform with no frame buffer, on a running X display")
        << "running"
        << "linuxfb:fb=/nonexistent/fb0" << cannotStart.arg("linuxfb:fb=/nonexistent/fb0");
}

void EndToEndStartup::aDisplayThatCannotBeOpenedGetsTheGamesOwnMessage() {
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(QString, message);
    // Only rows that need a running X server create one.
    std::optional<VirtualDisplay> server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three are removed first, so nothing from the outer environment reaches the program.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DISPLAY"));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // A private runtime folder, which is also where a Wayland client looks for the compositor's
    // socket.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QString name;
    std::optional<ListeningSocket> compositor;
    // Sets WAYLAND_DISPLAY, then strips the Wayland part: "wayland, negative screen" becomes
    // "negative screen", handled below like any other row.
    if (display.startsWith(QLatin1String("wayland"))) {
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-9"));
        // A listening socket where a compositor's would be, with nothing behind it.
        if (display.startsWith(QLatin1String("wayland answers"))) {
            // The socket is placed at the runtime folder joined with the WAYLAND_DISPLAY name,
            // where a client looks for it.
            compositor.emplace(runtime.filePath(QStringLiteral("wayland-9")));
            QVERIFY(compositor->listening());
        }
        display = display.section(QStringLiteral(", "), 1);
    }
    // A display name that no server answers; the test cannot go on without one.
    const QString noServer = VirtualDisplay::nameWithNoServer();
    QVERIFY2(!noServer.isEmpty(), "every display number tried has a server");
    if (display == "no server") {
        name = noServer;
    } else if (display == "control characters") {
        // The message is filled here with the name alone, since it spells the control characters
        // out itself; no %1 is left for the general fill below.
        name = noServer + QStringLiteral("\n\t\\");
        message = message.arg(noServer);
    } else if (display != "unset") {
        // Rows that need a running server are skipped rather than failed when the virtual display
        // tools are missing.
        if (!VirtualDisplay::missingTools(WindowManager::None).isEmpty())
            QSKIP("this row needs Xvfb (tools/install-dependencies --tests installs it)");
        server.emplace(WindowManager::None);
        QVERIFY2(server->failure().isEmpty(), qPrintable(server->failure()));
        // For the "running" row the server's name is used as it is.
        name = server->environment().value(QStringLiteral("DISPLAY"));
        // The server has screen 0 alone.
        if (display == "no such screen")
            name += QStringLiteral(".5");
        // A screen number of -1.
        if (display == "negative screen")
            name += QStringLiteral(".-1");
        // A dot with nothing after it.
        if (display == "no screen number")
            name += QStringLiteral(".");
    }
    // name stays empty only for the unset rows, which leave DISPLAY out.
    if (!name.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), name);
        // Filled only if a %1 remains; the platform rows already had theirs replaced, so their
        // message is unchanged.
        if (message.contains(QLatin1String("%1")))
            message = message.arg(name);
    }
    InstalledProgram program;
    QVERIFY2(program.failure().isEmpty(), qPrintable(program.failure()));

    program.start(environment);
    QVERIFY2(program.waitForExit(), "the program did not end");
    // The toolkit's own failure aborts the program; the game's ends it with a status.
    QVERIFY2(program.exitedNormally(), qPrintable(program.errorOutput()));
    // Exactly EXIT_FAILURE, not just any non-zero status.
    QCOMPARE(program.exitCode(), EXIT_FAILURE);
    // The whole error output must equal the message, so nothing else may be printed.
    QCOMPARE(program.errorOutput(), message);
}

QTEST_GUILESS_MAIN(EndToEndStartup)
#include "tst_e2e_startup.moc"
