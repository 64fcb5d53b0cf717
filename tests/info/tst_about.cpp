/*
 * Checks the About box that the frame's About menu opens. Each test builds a FakePlatform, opens
 * the box through the menu action, then checks its texts, fonts, twip-based places, focus order,
 * key handling and the way it trades places with the welcome screen and the help screen. The Forms
 * registry holds the state the tests share: find returns the open form or null, and tests look for
 * deleted windows only after calling flushDeletes. ShowWatcher, installed as an application-wide
 * event filter around a single trigger, records the screen's state at the box's first Show event.
 */
#include "FakePlatform.h"
#include "InfoScreens.h"

#include "app/MDIForm1.h"
#include "app/PublisherTexts.h"
#include "app/frmWelcome.h"
#include "info/LinkLabel.h"
#include "info/frmAbout.h"
#include "info/frmhelp.h"
#include "platform/Label.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace InfoScreens;

namespace {

// The static_cast relies on the frame being an MDIForm1, which every test loads before calling
// this.
MDIForm1* frameOf() {
    return static_cast<MDIForm1*>(Forms::frame());
}

// Loads the frame if needed and presses About, returning the box the registry then holds, or null.
frmAbout* openAbout() {
    Forms::load<MDIForm1>()->mnuabout->trigger();
    return Forms::find<frmAbout>();
}

// A welcome child that is hidden but not yet deleted counts as not shown.
bool welcomeShown() {
    for (const frmWelcome* welcome : Forms::frame()->findChildren<frmWelcome*>()) {
        if (welcome->isVisible())
            return true;
    }
    return false;
}

// Notes what the screen holds at the moment the About box first shows.
class ShowWatcher : public QObject {
public:
    bool shown = false;
    // Both start true, so if the Show event is never seen, the later checks for false fail instead
    // of passing.
    bool welcomeOpen = true;
    bool welcomeVisible = true;
    QString caption;
    QString version;
    QString link;

protected:
    // Always returns false so the event still reaches the box. The shown flag keeps later Show
    // events from overwriting the first record.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* about = qobject_cast<frmAbout*>(watched);
        if (about && event->type() == QEvent::Show && !shown) {
            shown = true;
            welcomeOpen = Forms::find<frmWelcome>() != nullptr;
            welcomeVisible = welcomeShown();
            caption = about->windowTitle();
            version = about->lblVersion->text();
            link = about->lblLink->text();
        }
        return false;
    }
};

} // namespace

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test, so all the font checks see the same substitutes.
    void initTestCase() { WindowStyle::installFontSubstitutes(); }

    void theWelcomeScreenHasClosedBeforeTheBoxShows() {
        FakePlatform fake;
        Forms::load<MDIForm1>();
        QVERIFY(welcomeShown());
        ShowWatcher watcher;
        // The filter is installed only around the trigger, so only the Show events that this one
        // click causes are watched.
        qApp->installEventFilter(&watcher);
        frameOf()->mnuabout->trigger();
        qApp->removeEventFilter(&watcher);

        QVERIFY(watcher.shown);
        QVERIFY(!watcher.welcomeOpen);
        QVERIFY(!watcher.welcomeVisible);
        QCOMPARE(watcher.caption, QString("About Gleanery Hunt"));
        QCOMPARE(watcher.version, QString("Version 3.0.0"));
        QCOMPARE(watcher.link, PublisherTexts::homePageAddress());
        flushDeletes();
        // After the flush, no welcome child of any state remains.
        QVERIFY(Forms::frame()->findChildren<frmWelcome*>().isEmpty());
    }

    void theBoxShowsItsTexts_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("title") << "lblTitle"
                               << "Gleanery Hunt";
        QTest::newRow("version") << "lblVersion"
                                 << "Version 3.0.0";
        // The notice line, a blank line, the publisher name, the street and the city, joined by
        // CRLF pairs.
        QTest::newRow("publisher block")
            << "lblDescription"
            << PublisherTexts::noticeLine() + kCrLf + kCrLf + "VALTMOOR ASSOCIATES" + kCrLf +
                   PublisherTexts::streetAddress() + kCrLf + PublisherTexts::cityLine();
        QTest::newRow("notice") << "lblDisclaimer" << PublisherTexts::distributionNotice();
        QTest::newRow("link") << "lblLink" << PublisherTexts::homePageAddress();
        QTest::newRow("OK") << "cmdOK"
                            << "OK";
        QTest::newRow("System Info") << "cmdSysInfo"
                                     << "&System Info...";
    }
    void theBoxShowsItsTexts() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        FakePlatform fake;
        frmAbout* about = openAbout();
        const std::map<QString, QString> shown{
            {"lblTitle", about->lblTitle->text()},
            {"lblVersion", about->lblVersion->text()},
            {"lblDescription", about->lblDescription->text()},
            {"lblDisclaimer", about->lblDisclaimer->text()},
            {"lblLink", about->lblLink->text()},
            {"cmdOK", about->cmdOK->text()},
            {"cmdSysInfo", about->cmdSysInfo->text()},
        };
        // std::map::at throws on a name missing from the map, so a mistyped data row fails instead
        // of comparing against an empty text.
        QCOMPARE(shown.at(control), text);
    }

    void theCaptionIsAboutAndTheTitle() {
        FakePlatform fake;
        frmAbout* about = openAbout();
        QCOMPARE(about->windowTitle(), QString("About Gleanery Hunt"));
        QCOMPARE(hostOf(about)->windowTitle(), QString("About Gleanery Hunt"));
    }

    void thePublisherBlockIsFiveLines() {
        FakePlatform fake;
        // Five parts means four CRLF separators. Part 1 is empty because of the doubled CRLF. The
        // loop then shows that no lone CR or LF is left inside a line.
        const QStringList lines = openAbout()->lblDescription->text().split(kCrLf);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), PublisherTexts::noticeLine());
        QCOMPARE(lines.at(1), QString());
        QCOMPARE(lines.at(2), QString("VALTMOOR ASSOCIATES"));
        QVERIFY(!lines.at(4).isEmpty());
        for (const QString& line : lines)
            QVERIFY(!line.contains('\r') && !line.contains('\n'));
    }

    void theTextColoursAndFonts() {
        FakePlatform fake;
        frmAbout* about = openAbout();
        // The link is left out here because it has its own colour; the version label is checked on
        // its own against the default.
        for (const Label* label : {about->lblTitle, about->lblDescription, about->lblDisclaimer})
            QCOMPARE(textColour(label), QColor(Qt::black));
        // The default label text colour, black in the standard scheme.
        QCOMPARE(textColour(about->lblVersion), QColor(0, 0, 0));
        // The default dialog font: MS Sans Serif 8.25 pt.
        for (const QLabel* label : about->findChildren<QLabel*>()) {
            QCOMPARE(label->font().bold(), false);
            QCOMPARE(label->font().italic(), false);
            // The link is the only label that may be underlined; every other QLabel, the icon
            // included, must not be.
            QCOMPARE(label->font().underline(), label == about->lblLink);
            QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(label->font().pointSizeF(), 8.25);
        }
    }

    void theLogoSitsInASunkenBorder() {
        FakePlatform fake;
        frmAbout* about = openAbout();
        QLabel* icon = about->picIcon;
        QCOMPARE(icon->pixmap().size(), QSize(83, 71));
        // contentsRect is the geometry less frameWidth on every side. This check and the one for
        // the pixmap size therefore need 1305 by 1125 twips to come out as 87 by 75 pixels, that
        // is 83 + 2 + 2 by 71 + 2 + 2.
        QCOMPARE(icon->geometry(), Twips::rect(120, 240, 1305, 1125));
        QCOMPARE(icon->frameShadow(), QFrame::Sunken);
        QCOMPARE(icon->frameWidth(), 2);
        QCOMPARE(icon->contentsRect().size(), QSize(83, 71));
        QVERIFY(icon->autoFillBackground());
        QCOMPARE(icon->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    }

    void theControlsKeepTheirPlaces_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("place");
        QTest::newRow("cmdOK") << "cmdOK" << Twips::rect(4245, 2880, 1467, 345);
        QTest::newRow("cmdSysInfo") << "cmdSysInfo" << Twips::rect(4260, 3315, 1452, 345);
        QTest::newRow("lblDescription") << "lblDescription" << Twips::rect(1650, 1125, 2895, 1050);
        QTest::newRow("lblTitle") << "lblTitle" << Twips::rect(1650, 240, 3135, 480);
        QTest::newRow("lblVersion") << "lblVersion" << Twips::rect(1650, 780, 4095, 225);
        QTest::newRow("lblDisclaimer") << "lblDisclaimer" << Twips::rect(255, 2880, 3870, 825);
        // The two halves of the etched line: a dark line one pixel high from x 15, and a white
        // line two pixels high that starts one pixel further right.
        QTest::newRow("Line1(1), dark grey") << "Line1(1)" << QRect(15, 184, 362, 1);
        QTest::newRow("Line1(0), white") << "Line1(0)" << QRect(16, 184, 361, 2);
    }
    void theControlsKeepTheirPlaces() {
        QFETCH(QString, control);
        QFETCH(QRect, place);
        FakePlatform fake;
        frmAbout* about = openAbout();
        const std::map<QString, QWidget*> controls{
            {"cmdOK", about->cmdOK},
            {"cmdSysInfo", about->cmdSysInfo},
            {"lblDescription", about->lblDescription},
            {"lblTitle", about->lblTitle},
            {"lblVersion", about->lblVersion},
            {"lblDisclaimer", about->lblDisclaimer},
            {"Line1(1)", about->Line1[1]},
            {"Line1(0)", about->Line1[0]},
        };
        QCOMPARE(controls.at(control)->geometry(), place);
    }

    void theSeparatorLooksEtched() {
        FakePlatform fake;
        frmAbout* about = openAbout();
        // Waits for the frame to be exposed so that grab paints real content.
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        const QImage image = about->grab().toImage();
        const int y = Twips::toPixels(2760);
        QCOMPARE(image.pixelColor(100, y), QColor(0x80, 0x80, 0x80));
        QCOMPARE(image.pixelColor(100, y + 1), QColor(Qt::white));
        // At x 15 the grey line has begun but the white one, starting at 16, has not.
        QCOMPARE(image.pixelColor(15, y), QColor(0x80, 0x80, 0x80));
    }

    void theLinkStartsAtItsStoredCorner() {
        FakePlatform fake;
        LinkLabel* link = openAbout()->lblLink;
        QCOMPARE(link->pos(), Twips::point(1560, 2400));
        // The link is sized to exactly one line of its address in its own font.
        QCOMPARE(link->size(), oneLineSize(link, PublisherTexts::homePageAddress()));
    }

    void okHasTheFocusAndSystemInfoComesNext() {
        FakePlatform fake;
        frmAbout* about = openAbout();
        QCOMPARE(about->focusWidget(), about->cmdOK);
        QVERIFY(about->cmdOK->isDefault());
        // The ampersand in "&System Info..." gives the Alt+S shortcut.
        QCOMPARE(about->cmdSysInfo->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
        QWidget* next = about->cmdOK->nextInFocusChain();
        // The walk skips widgets that cannot take tab focus, and it stops if it comes back round
        // to OK.
        while (next != about->cmdOK && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, about->cmdSysInfo);
    }

    void keysPressTheRightButton_data() {
        QTest::addColumn<bool>("focusOnSysInfo");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("okPressed");
        // Escape presses OK whichever button has focus, while Return and keypad Enter press the
        // focused button.
        QTest::newRow("Esc on OK") << false << int(Qt::Key_Escape) << true;
        QTest::newRow("Return on OK") << false << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter on OK") << false << int(Qt::Key_Enter) << true;
        QTest::newRow("Esc on System Info") << true << int(Qt::Key_Escape) << true;
        QTest::newRow("Return on System Info") << true << int(Qt::Key_Return) << false;
        QTest::newRow("keypad Enter on System Info") << true << int(Qt::Key_Enter) << false;
    }
    void keysPressTheRightButton() {
        QFETCH(bool, focusOnSysInfo);
        QFETCH(int, key);
        QFETCH(bool, okPressed);
        FakePlatform fake;
        frmAbout* about = openAbout();
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        QPushButton* focus = focusOnSysInfo ? about->cmdSysInfo : about->cmdOK;
        focus->setFocus();
        QCOMPARE(about->focusWidget(), focus);
        QSignalSpy okClicks(about->cmdOK, &QPushButton::clicked);
        QSignalSpy sysInfoClicks(about->cmdSysInfo, &QPushButton::clicked);

        QTest::keyClick(focus, Qt::Key(key));

        // Together these two counts require exactly one button to be clicked. Pressing OK closes
        // the box and brings the welcome screen back; pressing System Info leaves both as they
        // were.
        QCOMPARE(okClicks.size(), okPressed ? 1 : 0);
        QCOMPARE(sysInfoClicks.size(), okPressed ? 0 : 1);
        QCOMPARE(Forms::find<frmAbout>() == nullptr, okPressed);
        QCOMPARE(Forms::find<frmWelcome>() != nullptr, okPressed);
    }

    // A second About press must reuse the open box without resetting its texts, making a second
    // copy or reopening the welcome screen.
    void aboutWhileOpenChangesNothing() {
        FakePlatform fake;
        frmAbout* about = openAbout();
        about->lblVersion->setText("kept");
        frameOf()->mnuabout->trigger();
        QCOMPARE(Forms::find<frmAbout>(), about);
        QCOMPARE(about->lblVersion->text(), QString("kept"));
        QCOMPARE(Forms::find<frmWelcome>(), nullptr);
        QCOMPARE(Forms::frame()->findChildren<frmAbout*>().size(), 1);
        QCOMPARE(Forms::frame()->activeChild(), about);
    }

    void okBringsTheWelcomeScreenBack() {
        FakePlatform fake;
        // A QPointer, because the registry forgets the box as soon as OK is clicked, but the
        // object itself is gone only after flushDeletes.
        QPointer<frmAbout> about = openAbout();
        QCOMPARE(menuCaptions(), kFrameMenu);
        about->cmdOK->click();
        QCOMPARE(Forms::find<frmAbout>(), nullptr);
        flushDeletes();
        QVERIFY(about.isNull());

        frmWelcome* welcome = Forms::find<frmWelcome>();
        QVERIFY(welcome);
        QVERIFY(welcome->isVisible());
        QVERIFY(hostOf(welcome)->isMaximized());
        QCOMPARE(Forms::frame()->activeChild(), welcome);
        QCOMPARE(welcome->Label5->text(), QString("Version 3.0.0"));
        QCOMPARE(menuCaptions(), kFrameMenu);

        // Opening About again closes the welcome screen once more, and the fresh box shows the
        // stored version again, not any earlier edit.
        frameOf()->mnuabout->trigger();
        QCOMPARE(Forms::find<frmWelcome>(), nullptr);
        QCOMPARE(Forms::find<frmAbout>()->lblVersion->text(), QString("Version 3.0.0"));
    }

    void theBoxSitsInTheWorkspaceCornerAtAFixedSize() {
        FakePlatform fake;
        frmAbout* about = openAbout();
        QMdiSubWindow* host = hostOf(about);
        // The client area lies at its stored place unless the subwindow's caption and
        // border need more room than that: then the subwindow starts at the very corner.
        const QPoint decoration = about->mapTo(host, QPoint());
        const QPoint stored = Twips::point(45, 330);
        // For example, with a stored corner of (3, 22) and a decoration of (4, 30), both
        // differences are negative, so the host goes to (0, 0) and the client area lands at (4,
        // 30).
        QCOMPARE(host->pos(), QPoint(std::max(stored.x() - decoration.x(), 0),
                                     std::max(stored.y() - decoration.y(), 0)));
        QVERIFY(placeInWorkspace(about).x() >= stored.x());
        QVERIFY(placeInWorkspace(about).y() >= stored.y());
        QCOMPARE(about->size(), Twips::size(5865, 4125));
        // The width adds the left and right borders; the height adds the caption and a bottom
        // border taken to be as thick as a side border.
        QCOMPARE(host->size(),
                 about->size() + QSize(2 * decoration.x(), decoration.y() + decoration.x()));
        QVERIFY(!host->isMaximized());
        QVERIFY(!host->isMinimized());
        // None of the minimise, maximise, close or system-menu hints may be set, and no system
        // menu may exist.
        QVERIFY(
            !(host->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
        QCOMPARE(host->systemMenu(), nullptr);
    }

    void draggingTheCornerDoesNotResizeTheBox() {
        FakePlatform fake;
        frmAbout* about = openAbout();
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        QMdiSubWindow* host = hostOf(about);
        const QSize before = host->size();
        const QPoint corner(host->width() - 1, host->height() - 1);
        const QPoint pulled = corner + QPoint(60, 40);
        auto move = [host](const QPoint& point, Qt::MouseButtons buttons) {
            QMouseEvent event(QEvent::MouseMove, QPointF(point), host->mapToGlobal(QPointF(point)),
                              Qt::NoButton, buttons, {});
            QApplication::sendEvent(host, &event);
        };
        // A plain move to the corner comes first so that the host sees the cursor over its resize
        // edge before the press, then the drag pulls 60 by 40 pixels further out.
        move(corner, Qt::NoButton);
        QTest::mousePress(host, Qt::LeftButton, {}, corner);
        move(pulled, Qt::LeftButton);
        QTest::mouseRelease(host, Qt::LeftButton, {}, pulled);
        QCOMPARE(host->size(), before);
        QCOMPARE(about->size(), Twips::size(5865, 4125));
    }

    void theBoxStaysInNormalStateBehindTheOtherScreens() {
        FakePlatform fake;
        frmAbout* about = openAbout();
        const QRect place = hostOf(about)->geometry();
        // Help opens maximised and active while the box stays registered behind it.
        frameOf()->mnuHelp->trigger();
        frmhelp* help = Forms::find<frmhelp>();
        QCOMPARE(Forms::frame()->activeChild(), help);
        QVERIFY(hostOf(help)->isMaximized());
        QCOMPARE(Forms::find<frmAbout>(), about);

        help->mnuExit->trigger();
        // Once help exits, the box is active again, still in normal state, at its old place and
        // size; help's maximised state does not carry over to it.
        QCOMPARE(Forms::frame()->activeChild(), about);
        QVERIFY(!hostOf(about)->isMaximized());
        QCOMPARE(hostOf(about)->geometry(), place);
        QCOMPARE(about->size(), Twips::size(5865, 4125));
        QCOMPARE(menuCaptions(), kFrameMenu);
    }

    void clickingTheLinkLeavesTheBoxOpen() {
        FakePlatform fake;
        // The fake shell reports that the open failed, yet no message may appear.
        fake.shell.openResult = false;
        frmAbout* about = openAbout();
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        click(about->lblLink);
        // One click passes the address once, as UTF-8 bytes, to the shell.
        QCOMPARE(fake.shell.opened, QByteArrayList{PublisherTexts::homePageAddress().toUtf8()});
        QCOMPARE(Forms::frame()->activeChild(), about);
        QCOMPARE(about->windowTitle(), QString("About Gleanery Hunt"));
        QVERIFY(fake.messages.texts.isEmpty());
    }
};

// Runs each private slot in order, starting with initTestCase. The moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(AboutTest)
#include "tst_about.moc"
