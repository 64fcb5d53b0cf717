#include "Centring.h"
#include "DesktopClients.h"
#include "EndToEnd.h"

#include <QDir>
#include <QImage>
#include <QTest>

using namespace EndToEnd;

namespace {

using WindowManager = VirtualDisplay::WindowManager;
using Edge = Panel::Edge;

const QString kLicenceWindow = QStringLiteral("^License$");
constexpr QSize kLicenceClientSize(pixels(9420), pixels(8490));
constexpr QRect kLicenceText = rect(1200, 1440, 7095, 4695);

struct PanelPlace {
    Edge edge;
    int thickness;
};

QString describe(const QRect& whole, const QRect& inside, const QRect& area) {
    return QStringLiteral("window %1,%2 %3x%4 (inside %5,%6) on an area %7,%8 %9x%10")
        .arg(whole.x())
        .arg(whole.y())
        .arg(whole.width())
        .arg(whole.height())
        .arg(inside.x())
        .arg(inside.y())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

} // namespace

Q_DECLARE_METATYPE(QList<PanelPlace>)

class EndToEndScreens : public QObject {
    Q_OBJECT

private slots:
    void theLicenceIsCentredOnTheAreaThatPanelsLeaveFree_data();
    void theLicenceIsCentredOnTheAreaThatPanelsLeaveFree();
    void aFrameThatCannotBeRealIsLeftOut_data();
    void aFrameThatCannotBeRealIsLeftOut();
    void theLicenceShowsOnAPlatformThatNeedsNoXDisplay();
};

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
    std::vector<std::unique_ptr<Panel>> shown;
    for (const PanelPlace& panel : panels) {
        shown.push_back(std::make_unique<Panel>(name, VirtualDisplay::kScreenSize, panel.edge,
                                                panel.thickness));
        QVERIFY(shown.back()->shown());
    }
    // The window manager takes the panels' strips out of the area it gives to windows.
    QVERIFY2(QTest::qWaitFor([&] { return display.workArea() == area; }, Deadline::kWaitMs),
             qPrintable(describe(QRect(), QRect(), display.workArea())));

    program.start(display);
    const quint64 licence = waitForWindow(display, kLicenceWindow);
    QVERIFY2(licence, qPrintable(program.errorOutput()));
    const QRect whole = display.frameGeometry(licence);
    const QRect inside = display.windowGeometry(licence);
    const QString seen = describe(whole, inside, area);
    QCOMPARE(inside.size(), kLicenceClientSize);
    QVERIFY2(whole.height() > inside.height(), qPrintable(seen));
    QVERIFY2(area.contains(whole), qPrintable(seen));
    QVERIFY2(centredOrAtStart(whole.x(), whole.width(), area.x(), area.width()), qPrintable(seen));
    QVERIFY2(centredOrAtStart(whole.y(), whole.height(), area.y(), area.height()),
             qPrintable(seen));
}

void EndToEndScreens::aFrameThatCannotBeRealIsLeftOut_data() {
    QTest::addColumn<FrameAnswerer::Sides>("sides");
    QTest::addColumn<QMargins>("frame");
    // Left, right, top, bottom.
    QTest::newRow("an ordinary frame, as a check that the answer is read")
        << FrameAnswerer::Sides{4, 6, 30, 8} << QMargins(4, 30, 6, 8);
    QTest::newRow("4000000000 on every side")
        << FrameAnswerer::Sides{4000000000, 4000000000, 4000000000, 4000000000} << QMargins();
    QTest::newRow("0x80000000 on every side")
        << FrameAnswerer::Sides{0x80000000, 0x80000000, 0x80000000, 0x80000000} << QMargins();
    QTest::newRow("0x80000000 on the left alone")
        << FrameAnswerer::Sides{0x80000000, 4, 30, 4} << QMargins();
    QTest::newRow("0xffffffff, -1 as a signed number, on top")
        << FrameAnswerer::Sides{4, 4, 0xffffffff, 4} << QMargins();
    // The screen is 1280 x 1024.
    QTest::newRow("taller than the screen") << FrameAnswerer::Sides{4, 4, 1100, 4} << QMargins();
    QTest::newRow("wider than the screen, each side narrower")
        << FrameAnswerer::Sides{700, 700, 30, 4} << QMargins();
}

void EndToEndScreens::aFrameThatCannotBeRealIsLeftOut() {
    QFETCH(FrameAnswerer::Sides, sides);
    QFETCH(QMargins, frame);
    E2E_SET_UP(display, program, WindowManager::None);
    const FrameAnswerer manager(display.environment().value(QStringLiteral("DISPLAY")), sides);
    QVERIFY(manager.running());

    program.start(display);
    const quint64 licence = waitForWindow(display, kLicenceWindow);
    QVERIFY2(licence, qPrintable(program.errorOutput()));
    QVERIFY(manager.answered() > 0);
    // No frame is drawn: the window is its inside, placed as if the frame were around it.
    const QRect inside = display.windowGeometry(licence);
    const QRect whole = inside.marginsAdded(frame);
    const QRect screen(QPoint(), VirtualDisplay::kScreenSize);
    const QString seen = describe(whole, inside, screen);
    QCOMPARE(inside.size(), kLicenceClientSize);
    QVERIFY2(screen.contains(whole), qPrintable(seen));
    QVERIFY2(centredOrAtStart(whole.x(), whole.width(), 0, screen.width()), qPrintable(seen));
    QVERIFY2(centredOrAtStart(whole.y(), whole.height(), 0, screen.height()), qPrintable(seen));
}

// The toolkit's minimal platform draws no screen, but saves what each window shows in a
// picture file in the working folder when asked to.
void EndToEndScreens::theLicenceShowsOnAPlatformThatNeedsNoXDisplay() {
    InstalledProgram program;
    QVERIFY2(program.failure().isEmpty(), qPrintable(program.failure()));
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
    environment.insert(QStringLiteral("QT_DEBUG_BACKINGSTORE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    program.start(environment);
    const QDir working(program.workingFolder());
    QImage shown;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const QStringList pictures =
                         working.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
                     if (!pictures.isEmpty())
                         shown = QImage(working.filePath(pictures.last()));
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

QTEST_GUILESS_MAIN(EndToEndScreens)
#include "tst_e2e_screens.moc"
