/*
 * Checks LinkLabel both on its own and inside the two screens that carry one, frmhelp and
 * frmAbout. setUp turns a label into a link: the address becomes its text in pure blue, only the
 * link's own font is underlined, and the label is sized to one line of that text at its stored
 * top-left. setCaption later resizes it the same way. Clicks go through the frame's window to the
 * fake shell, which records each address as bytes. Counting those requests shows which single,
 * double, stray or dragged clicks open the link. bothLinkWindows, openLinkWindow and openWindow
 * let the data-driven tests run once for each screen.
 */
#include "FakePlatform.h"
#include "InfoScreens.h"

#include "app/MDIForm1.h"
#include "info/LinkLabel.h"
#include "info/frmAbout.h"
#include "info/frmhelp.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QTest>

using namespace InfoScreens;

namespace {

// The link colour every test expects: no red or green, full blue.
const QColor kPureBlue(0, 0, 255);

// Opens the window of the row's name through the frame's menu and returns its link.
LinkLabel* openLinkWindow(const QString& window) {
    // The frame is loaded, or the existing one fetched, so that its menu actions exist. Any name
    // other than "frmhelp" opens the About screen.
    auto* frame = Forms::load<MDIForm1>();
    if (window == "frmhelp") {
        frame->mnuHelp->trigger();
        return Forms::find<frmhelp>()->lblLink;
    }
    frame->mnuabout->trigger();
    return Forms::find<frmAbout>()->lblLink;
}

FormWindow* openWindow(const QString& window) {
    // Only looks the screen up; it must already be open, or Forms::find gives null.
    if (window == "frmhelp")
        return Forms::find<frmhelp>();
    return Forms::find<frmAbout>();
}

// One row for each window that has a link label.
void bothLinkWindows() {
    QTest::addColumn<QString>("window");
    QTest::newRow("general information") << "frmhelp";
    QTest::newRow("about") << "frmAbout";
}

} // namespace

class LinkLabelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { WindowStyle::installFontSubstitutes(); }

    void setUpMakesTheLabelALink_data() {
        QTest::addColumn<QString>("address");
        // Both rows show that the size follows the text and not the stored rectangle, whether the
        // address is shorter or longer than the stored width.
        QTest::newRow("shorter than the stored width") << "https://a.example/";
        QTest::newRow("longer than the stored width")
            << "https://catalogue.valtmoor.example/a/much/longer/path/to/the/software/list.html";
    }
    void setUpMakesTheLabelALink() {
        QFETCH(QString, address);
        QWidget window;
        // The link takes the window's bold 12-point font. The later checks on the neighbour and
        // the window show that the underline is added to the link alone and does not spread to its
        // parent or siblings.
        window.setFont(WindowStyle::font(WindowStyle::kSansSerif, 12, true));
        const QRect stored = Twips::rect(7560, 2640, 4575, 375);
        auto* link = new LinkLabel(&window, stored, "Label10");
        auto* neighbour = new Label(&window, Twips::rect(3360, 2640, 4215, 375), "Text");

        link->setUp(address);

        QCOMPARE(link->text(), address);
        QCOMPARE(textColour(link), kPureBlue);
        QVERIFY(link->font().underline());
        QCOMPARE(link->font().family(), QString("MS Sans Serif"));
        QCOMPARE(link->font().pointSizeF(), 12.0);
        QVERIFY(link->font().bold());
        QVERIFY(!link->font().italic());
        QVERIFY(!neighbour->font().underline());
        QVERIFY(!window.font().underline());

        // The top-left stays at the stored twip position and only the size changes. With wrapping
        // off, the text stays on one line, and the cursor remains the arrow.
        QCOMPARE(link->pos(), stored.topLeft());
        QCOMPARE(link->size(), oneLineSize(link, address));
        QVERIFY(!link->wordWrap());
        QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
    }

    void aCaptionSetLaterResizesTheLink() {
        QWidget window;
        auto* link = new LinkLabel(&window, Twips::rect(1560, 2400, 3135, 255));
        link->setUp("https://a.example/");
        // A caption set after setUp resizes the link to the new text without moving its top-left.
        link->setCaption("https://b.example/a/longer/address.html");
        QCOMPARE(link->size(), oneLineSize(link, "https://b.example/a/longer/address.html"));
        QCOMPARE(link->pos(), Twips::point(1560, 2400));
    }

    void eachWindowShowsItsOwnAddress_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("address");
        QTest::newRow("general information: the catalogue page")
            << "frmhelp"
            << "https://catalogue.valtmoor.example/software.html";
        QTest::newRow("about: the home page") << "frmAbout"
                                              << "https://www.valtmoor.example/";
    }
    void eachWindowShowsItsOwnAddress() {
        QFETCH(QString, window);
        QFETCH(QString, address);
        FakePlatform fake;
        LinkLabel* link = openLinkWindow(window);
        QCOMPARE(link->text(), address);
        QCOMPARE(textColour(link), kPureBlue);
        QCOMPARE(link->size(), oneLineSize(link, address));
        // Each label on the screen must be underlined only if it is the link itself, so the
        // underline marks the link alone.
        for (const QLabel* label : openWindow(window)->findChildren<QLabel*>())
            QCOMPARE(label->font().underline(), label == link);
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        click(link);
        // The click hands exactly the shown address to the shell, once.
        QCOMPARE(fake.shell.opened, QByteArrayList{address.toUtf8()});
    }

    void theTwoLinksOpenDifferentPages() {
        FakePlatform fake;
        auto* frame = Forms::load<MDIForm1>();
        frame->mnuHelp->trigger();
        frame->mnuabout->trigger();
        const QString catalogue = Forms::find<frmhelp>()->lblLink->text();
        const QString homePage = Forms::find<frmAbout>()->lblLink->text();
        // The two screens must not share an address; on failure, the message prints the catalogue
        // address.
        QVERIFY2(catalogue != homePage, qPrintable(catalogue));
    }

    // The shell receives the caption current at the moment of the click, not the one set when the
    // screen opened. The non-ASCII row shows that the request is UTF-8, where é becomes the two
    // bytes C3 A9.
    void aClickHandsTheCaptionOfThatMomentToTheShell_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("general information") << "frmhelp"
                                             << "https://changed.example/list.html"
                                             << QByteArray("https://changed.example/list.html");
        QTest::newRow("about") << "frmAbout"
                               << "https://changed.example/"
                               << QByteArray("https://changed.example/");
        QTest::newRow("non-ASCII address, as 8-bit text")
            << "frmAbout" << QString::fromUtf8("https://caf\u00e9.example/")
            << QByteArray("https://caf\xc3\xa9.example/");
    }
    void aClickHandsTheCaptionOfThatMomentToTheShell() {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QByteArray, request);
        FakePlatform fake;
        LinkLabel* link = openLinkWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        link->setCaption(caption);
        click(link);
        QCOMPARE(fake.shell.opened, QByteArrayList{request});
        // Opening the address leaves the screen open.
        QCOMPARE(openWindow(window)->isVisible(), true);
    }

    void everyClickMakesOneRequest_data() { bothLinkWindows(); }
    // A click at the centre and clicks just inside the top-left and bottom-right corners each add
    // exactly one request, three in all.
    void everyClickMakesOneRequest() {
        QFETCH(QString, window);
        FakePlatform fake;
        LinkLabel* link = openLinkWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        click(link);
        QCOMPARE(fake.shell.opened.size(), 1);
        // Near the top-left and bottom-right corners of what the screen shows of it.
        const QRect visible = link->visibleRegion().boundingRect();
        clickAt(link, visible.topLeft() + QPoint(1, 1));
        clickAt(link, visible.bottomRight() - QPoint(1, 1));
        const QByteArray address = link->text().toUtf8();
        QCOMPARE(fake.shell.opened, (QByteArrayList{address, address, address}));
    }

    void aDoubleClickMakesOneRequest_data() { bothLinkWindows(); }
    void aDoubleClickMakesOneRequest() {
        QFETCH(QString, window);
        FakePlatform fake;
        LinkLabel* link = openLinkWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        QWidget* frame = Forms::frame();
        // The double click goes to the frame's native window at the link's centre, mapped into
        // frame coordinates, and it must give one request, not two.
        QTest::mouseDClick(frame->windowHandle(), Qt::LeftButton, {},
                           link->mapTo(frame, link->rect().center()));
        QCOMPARE(fake.shell.opened, QByteArrayList{link->text().toUtf8()});
        // The double-click is over: the next click is a click of its own.
        click(link);
        QCOMPARE(fake.shell.opened.size(), 2);
    }

    void twoSeparateClicksOnOnePointMakeTwoRequests_data() { bothLinkWindows(); }
    void twoSeparateClicksOnOnePointMakeTwoRequests() {
        QFETCH(QString, window);
        FakePlatform fake;
        LinkLabel* link = openLinkWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        // Each click ends past the double-click interval, so the two stay single clicks.
        click(link);
        click(link);
        const QByteArray address = link->text().toUtf8();
        QCOMPARE(fake.shell.opened, (QByteArrayList{address, address}));
    }

    void aClickBesideTheLinkDoesNothing_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("side");
        // Each point lands on the window itself, just off the label.
        QTest::newRow("general information, above") << "frmhelp"
                                                    << "above";
        QTest::newRow("general information, below") << "frmhelp"
                                                    << "below";
        // The point to the right is tried only on the About screen.
        QTest::newRow("about, above") << "frmAbout"
                                      << "above";
        QTest::newRow("about, below") << "frmAbout"
                                      << "below";
        QTest::newRow("about, right") << "frmAbout"
                                      << "right";
    }
    void aClickBesideTheLinkDoesNothing() {
        QFETCH(QString, window);
        QFETCH(QString, side);
        FakePlatform fake;
        LinkLabel* link = openLinkWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        // The offsets put the point 2 pixels above the top edge, 1 pixel below the bottom edge, or
        // 3 pixels past the right edge.
        const std::map<QString, QPoint> beside{
            {"above", QPoint(20, -2)},
            {"below", QPoint(20, link->height() + 1)},
            {"right", QPoint(link->width() + 3, link->height() / 2)},
        };
        const QPoint point = beside.at(side);
        QWidget* frame = Forms::frame();
        // childAt confirms that the point lands on the screen itself, so an empty request list
        // shows that the link ignores it. The click that follows shows the link still works.
        QCOMPARE(frame->childAt(link->mapTo(frame, point)), openWindow(window));
        clickAt(link, point);
        QVERIFY(fake.shell.opened.isEmpty());
        click(link);
        QCOMPARE(fake.shell.opened.size(), 1);
    }

    void aPressOnTheLinkReleasedElsewhereDoesNothing() {
        FakePlatform fake;
        LinkLabel* link = openLinkWindow("frmhelp");
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        QWidget* frame = Forms::frame();
        // Press at the link's centre and release 20 pixels past its right edge. Because both press
        // and release must fall on the link, no request is made.
        QTest::mousePress(frame->windowHandle(), Qt::LeftButton, {},
                          link->mapTo(frame, link->rect().center()));
        QTest::mouseRelease(frame->windowHandle(), Qt::LeftButton, {},
                            link->mapTo(frame, QPoint(link->width() + 20, link->height() / 2)));
        QVERIFY(fake.shell.opened.isEmpty());
    }

    void anAddressTheShellCannotOpenLeavesTheWindowAsItWas_data() { bothLinkWindows(); }
    void anAddressTheShellCannotOpenLeavesTheWindowAsItWas() {
        QFETCH(QString, window);
        FakePlatform fake;
        // openResult false makes the fake shell report that it could not open the address.
        fake.shell.openResult = false;
        LinkLabel* link = openLinkWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        const QString caption = link->text();
        const QRect place = link->geometry();
        const QFont font = link->font();
        click(link);
        // The failed open still counts as one request. After it there is no message and the
        // session does not end. The screen stays active and visible, and the link's text, place,
        // font and colour are unchanged.
        QCOMPARE(fake.shell.opened.size(), 1);
        QVERIFY(fake.messages.texts.isEmpty());
        QVERIFY(!fake.session.ended);
        QCOMPARE(Forms::frame()->activeChild(), openWindow(window));
        QVERIFY(openWindow(window)->isVisible());
        QCOMPARE(link->text(), caption);
        QCOMPARE(link->geometry(), place);
        QCOMPARE(link->font(), font);
        QCOMPARE(textColour(link), kPureBlue);
    }
};

QTEST_MAIN(LinkLabelTest)
#include "tst_linklabel.moc"
