/*
 * Checks the Forms functions load, unload and find against a FakePlatform, using small FormWindow
 * subclasses whose Form_Load handlers count their calls, close their own window or throw. Forms
 * keeps one window per type. The FrameWindow is loaded first and stays hidden until a child is
 * loaded into its workspace. The frame's menu bar shows the active child's menuActions, or the
 * frame's own menu for a child that offers none. Each test builds its FakePlatform before any load
 * and then reads what it recorded, such as shown messages and whether and how the session ended.
 */
#include "Centring.h"
#include "FakePlatform.h"

#include "platform/EventGuard.h"
#include "platform/Forms.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <cstdlib>

namespace {

// Load counters shared by every test. Each Form_Load override bumps one of them, and init zeroes
// all three, so a test can tell that a handler ran exactly once or ran again after a reload.
int g_frameLoads = 0;
int g_plainLoads = 0;
int g_menuLoads = 0;

// Frame whose own menu holds the single action "Own". The menu bar falls back to this action
// whenever the active child supplies none.
class TestFrame : public FrameWindow {
public:
    TestFrame() {
        // The action is parented to the frame, so it is freed together with the frame.
        own = new QAction(QStringLiteral("Own"), this);
        setOwnMenu({own});
    }
    void Form_Load() override { ++g_frameLoads; }
    QAction* own;
};

// A child without a menu of its own.
class PlainChild : public FormWindow {
public:
    // The Maximised placement is checked on the child's container in the workspace (parentWidget),
    // not on the child widget itself.
    PlainChild()
        : FormWindow(Placement::Maximised) {}
    void Form_Load() override { ++g_plainLoads; }
};

class MenuChild : public FormWindow {
public:
    MenuChild()
        : FormWindow(Placement::Maximised) {
        item = new QAction(QStringLiteral("Child item"), this);
    }
    void Form_Load() override { ++g_menuLoads; }
    // While this child is active, its single action replaces the frame's "Own" in the menu bar.
    QList<QAction*> menuActions() const override { return {item}; }
    QAction* item;
};

// A child in normal state at a place of its own, leaving part of the workspace uncovered.
class PlacedChild : public FormWindow {
public:
    // The fixed 120x90 size and the stored point keep this child off the workspace's top-left
    // corner. The mouse row of the activation test clicks the child behind at that corner.
    PlacedChild()
        : FormWindow(Placement::StoredPlace) {
        setFixedSize(120, 90);
    }
    // With Placement::StoredPlace, the test relies on the child sitting at 200,150, not on a
    // maximised layout.
    QPoint storedPlace() const override { return {200, 150}; }
};

// A window that closes itself in its own load handler.
class SelfClosing : public FormWindow {
public:
    SelfClosing()
        : FormWindow(Placement::CentredOnScreen) {}
    // Unloading during its own load makes Forms::load return null and leaves nothing registered or
    // visible.
    void Form_Load() override { Forms::unload<SelfClosing>(); }
};

// A top-level window of its own, of the size that the test sets before loading it.
QSize g_topLevelSize;
class TopLevel : public FormWindow {
public:
    TopLevel()
        : FormWindow(Placement::CentredOnScreen) {
        // The size is applied in the constructor so that placement sees it. A test must therefore
        // set g_topLevelSize before calling Forms::load<TopLevel>.
        resize(g_topLevelSize);
    }
};

class FailingChild : public FormWindow {
public:
    FailingChild()
        : FormWindow(Placement::Maximised) {}
    // The message and the path are expected to come back joined as "File not found: /x/a.bmp" in
    // the shown message.
    void Form_Load() override { throw RuntimeError(QStringLiteral("File not found"), "/x/a.bmp"); }
};

// Turns a list of actions into their texts, in order, so menu bar contents compare as a
// QStringList.
QStringList captions(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts << action->text();
    return texts;
}

} // namespace

class FormsTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before every test function and every data row, so counts never carry over
    // between them.
    void init() { g_frameLoads = g_plainLoads = g_menuLoads = 0; }

    // Loading the frame runs its handler but leaves it hidden. Only loading the first child shows
    // the frame maximised, with that child active.
    void theFrameShowsMaximisedWithItsFirstChild() {
        FakePlatform fake;
        TestFrame* frame = Forms::load<TestFrame>();
        QCOMPARE(g_frameLoads, 1);
        QVERIFY(!frame->isVisible());
        PlainChild* child = Forms::load<PlainChild>();
        QCOMPARE(g_plainLoads, 1);
        QVERIFY(frame->isVisible());
        QVERIFY(frame->isMaximized());
        QVERIFY(child->isVisible());
        QVERIFY(child->parentWidget()->isMaximized());
        QCOMPARE(frame->activeChild(), child);
    }

    // A second load of a type that is already open returns the same instance without running
    // Form_Load again, and it does not bring that window forward: second stays active.
    void loadingAnOpenWindowDoesNothing() {
        FakePlatform fake;
        Forms::load<TestFrame>();
        MenuChild* first = Forms::load<MenuChild>();
        PlainChild* second = Forms::load<PlainChild>();
        QCOMPARE(Forms::frame()->activeChild(), second);

        QCOMPARE(Forms::load<MenuChild>(), first);
        QCOMPARE(g_menuLoads, 1);
        QCOMPARE(Forms::frame()->activeChild(), second);
    }

    // When the menu child is unloaded, activation passes to PlainChild and the bar returns to
    // "Own". After the last child goes, "Own" still remains.
    void theMenuBarFollowsTheActiveChild() {
        FakePlatform fake;
        TestFrame* frame = Forms::load<TestFrame>();
        Forms::load<PlainChild>();
        QCOMPARE(captions(frame->menuBarActions()), QStringList{"Own"});
        Forms::load<MenuChild>();
        QCOMPARE(captions(frame->menuBarActions()), QStringList{"Child item"});
        Forms::unload<MenuChild>();
        QCOMPARE(captions(frame->menuBarActions()), QStringList{"Own"});
        QCOMPARE(frame->activeChild(), Forms::find<PlainChild>());
        Forms::unload<PlainChild>();
        QCOMPARE(captions(frame->menuBarActions()), QStringList{"Own"});
    }

    // Three ways a user can switch children: the workspace's own next-window call, the Ctrl+Tab
    // keys, and a mouse press.
    void theMenuBarFollowsTheChildThatTheUserActivates_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("next window") << "next window";
        QTest::newRow("Ctrl+Tab") << "Ctrl+Tab";
        QTest::newRow("mouse press") << "mouse press";
    }

    void theMenuBarFollowsTheChildThatTheUserActivates() {
        QFETCH(QString, how);
        FakePlatform fake;
        TestFrame* frame = Forms::load<TestFrame>();
        MenuChild* behind = Forms::load<MenuChild>();
        PlacedChild* front = Forms::load<PlacedChild>();
        // Waiting for exposure lets the key and mouse events below reach a shown window.
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(frame->activeChild(), front);
        QCOMPARE(captions(frame->menuBar()->actions()), QStringList{"Own"});

        auto activateTheOther = [&] {
            if (how == "next window") {
                frame->workspace()->activateNextSubWindow();
            } else if (how == "Ctrl+Tab") {
                // The keys go to whichever widget has focus, or to the active child when none has
                // it. Ctrl is pressed and released around the Tab click as a user holding the key
                // would.
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                              : frame->activeChild();
                QTest::keyPress(target, Qt::Key_Control);
                QTest::keyClick(target, Qt::Key_Tab, Qt::ControlModifier);
                QTest::keyRelease(target, Qt::Key_Control);
            } else {
                // A corner of the workspace that only the child behind covers, or the one in
                // front.
                QWidget* child = frame->activeChild() == front ? static_cast<QWidget*>(behind)
                                                               : static_cast<QWidget*>(front);
                // Point 5,5 of the maximised child behind lies at the workspace's top-left, where
                // front does not reach. The same point on front lies inside front.
                QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(5, 5));
            }
        };

        // Switching twice must first bring behind forward with its menu, then return to front and
        // "Own". Each method is therefore checked in both directions.
        activateTheOther();
        QCOMPARE(frame->activeChild(), behind);
        QCOMPARE(captions(frame->menuBar()->actions()), QStringList{"Child item"});
        activateTheOther();
        QCOMPARE(frame->activeChild(), front);
        QCOMPARE(captions(frame->menuBar()->actions()), QStringList{"Own"});
    }

    // Closing the newest child reactivates the one loaded before it and restores that child's
    // menu.
    void closingAChildActivatesTheOneBeforeIt() {
        FakePlatform fake;
        TestFrame* frame = Forms::load<TestFrame>();
        MenuChild* menuChild = Forms::load<MenuChild>();
        Forms::load<PlainChild>();
        Forms::unload<PlainChild>();
        QCOMPARE(frame->activeChild(), menuChild);
        QCOMPARE(captions(frame->menuBarActions()), QStringList{"Child item"});
    }

    // After unload, find forgets the window at once. The object itself is gone only after
    // flushDeletes, and the next load builds a fresh window and runs Form_Load a second time.
    void unloadingDestroysTheWindowAndTheNextLoadRebuildsIt() {
        FakePlatform fake;
        Forms::load<TestFrame>();
        QPointer<PlainChild> first = Forms::load<PlainChild>();
        Forms::unload<PlainChild>();
        QCOMPARE(Forms::find<PlainChild>(), nullptr);
        flushDeletes();
        QVERIFY(first.isNull());
        QVERIFY(Forms::load<PlainChild>() != nullptr);
        QCOMPARE(g_plainLoads, 2);
    }

    void aWindowThatClosesItselfInItsLoadHandlerIsNeverShown() {
        FakePlatform fake;
        QCOMPARE(Forms::load<SelfClosing>(), nullptr);
        QCOMPARE(Forms::find<SelfClosing>(), nullptr);
        // No top-level window may be visible, the frame included, since none was loaded.
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!widget->isVisible());
    }

    void childrenIgnoreCloseRequests() {
        FakePlatform fake;
        Forms::load<TestFrame>();
        PlainChild* child = Forms::load<PlainChild>();
        // A close request on the child's container is refused (close returns false). The child
        // stays visible and registered.
        QVERIFY(!child->parentWidget()->close());
        QVERIFY(child->isVisible());
        QCOMPARE(Forms::find<PlainChild>(), child);
    }

    void theFramesCloseButtonEndsTheProgram() {
        FakePlatform fake;
        TestFrame* frame = Forms::load<TestFrame>();
        Forms::load<PlainChild>();
        // Closing the frame ends the session with status 0, even with a child still open.
        frame->close();
        QVERIFY(fake.session.ended);
        QCOMPARE(fake.session.exitStatus, 0);
    }

    void aRuntimeErrorShowsTheMessageAndEndsWithFailure() {
        FakePlatform fake;
        Forms::load<TestFrame>();
        // EventGuard::run catches the error thrown from Form_Load. It shows one message joining
        // text and path, and ends the session with kFailureStatus. The failed child stays
        // registered but hidden.
        EventGuard::run([] { Forms::load<FailingChild>(); });
        QCOMPARE(fake.messages.texts, QStringList{"File not found: /x/a.bmp"});
        QCOMPARE(fake.messages.captions, QStringList{"Gleanery"});
        QVERIFY(fake.session.ended);
        QCOMPARE(fake.session.exitStatus, EventGuard::kFailureStatus);
        QVERIFY(!Forms::find<FailingChild>()->isVisible());
    }

    void aTopLevelWindowIsCentredOrKeepsItsCornerOnTheScreen_data() {
        // Each axis is checked on its own, so one row can expect centring on one axis and a kept
        // corner on the other, as in the taller and wider rows.
        QTest::addColumn<QSize>("overhang");
        // How much larger than the screen's area the window is, each way.
        QTest::newRow("smaller") << QSize(-301, -200);
        QTest::newRow("taller") << QSize(-300, 160);
        QTest::newRow("wider") << QSize(90, -201);
        QTest::newRow("larger both ways") << QSize(90, 160);
    }

    void aTopLevelWindowIsCentredOrKeepsItsCornerOnTheScreen() {
        QFETCH(QSize, overhang);
        FakePlatform fake;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The size has to be set before load, because the TopLevel constructor reads it.
        g_topLevelSize = area.size() + overhang;
        TopLevel* window = Forms::load<TopLevel>();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // frameGeometry includes the window frame, so the whole window must fit the rule, not only
        // its client area.
        const QRect whole = window->frameGeometry();
        // Printed on failure so that the measured window and screen area can be compared by eye.
        const QString seen = QStringLiteral("window %1,%2 %3x%4 on %5,%6 %7x%8")
                                 .arg(whole.x())
                                 .arg(whole.y())
                                 .arg(whole.width())
                                 .arg(whole.height())
                                 .arg(area.x())
                                 .arg(area.y())
                                 .arg(area.width())
                                 .arg(area.height());
        QVERIFY2(centredOrAtStart(whole.x(), whole.width(), area.x(), area.width()),
                 qPrintable(seen));
        QVERIFY2(centredOrAtStart(whole.y(), whole.height(), area.y(), area.height()),
                 qPrintable(seen));
    }

    void noHandlerRunsOnceTheProgramHasEnded() {
        FakePlatform fake;
        // Once the session has ended, EventGuard::run must skip its handler entirely.
        fake.session.endAtOnce(0);
        bool ran = false;
        EventGuard::run([&] { ran = true; });
        QVERIFY(!ran);
    }
};

QTEST_MAIN(FormsTest)
#include "tst_forms.moc"
