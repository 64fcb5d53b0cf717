/*
 * Checks the general information screen frmhelp as opened from the frame's Help menu: its title,
 * its eight text lines, the link label, clicks, the menu bar, and closing and reopening. openHelp
 * triggers mnuHelp on the loaded MDIForm1 and then looks the screen up through Forms, so every
 * test takes the same path a menu choice does. The address lines and the link's address come from
 * PublisherTexts, and only the fixed wording is spelled out here. Clicks on the link are recorded
 * by the fake shell in FakePlatform, which lets the tests count what would have been opened.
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

#include <QTest>

using namespace InfoScreens;

namespace {

frmhelp* openHelp() {
    // Forms::load makes the frame or returns the existing one.
    Forms::load<MDIForm1>()->mnuHelp->trigger();
    // The result is whatever Forms::find holds after the menu action, which is null if the action
    // opened nothing.
    return Forms::find<frmhelp>();
}

QLabel* labelNamed(frmhelp* help, const QString& name) {
    const std::map<QString, QLabel*> labels{
        {"Label1", help->Label1}, {"Label3", help->Label3}, {"Label4", help->Label4},
        {"Label5", help->Label5}, {"Label6", help->Label6}, {"Label7", help->Label7},
        {"Label8", help->Label8}, {"Label9", help->Label9},
    };
    // std::map::at throws std::out_of_range for a name not in the table, so a mistyped row fails
    // instead of silently testing another label.
    return labels.at(name);
}

} // namespace

class HelpScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { WindowStyle::installFontSubstitutes(); }

    void helpOpensTheScreenMaximised() {
        FakePlatform fake;
        frmhelp* help = openHelp();
        QVERIFY(help);
        QCOMPARE(Forms::frame()->activeChild(), help);
        QVERIFY(hostOf(help)->isMaximized());
        QCOMPARE(help->windowTitle(), QString("Help 1 -- General Information"));
        QCOMPARE(help->palette().color(QPalette::Window), QColor(Qt::white));
    }

    void theLinesShowTheirTexts_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("italic");
        QTest::newRow("Label1, two spaces after may")
            << "Label1"
            << "1. This program may  distributed free of charge."
            << Twips::rect(3360, 1800, 8295, 255) << false;
        QTest::newRow("Label3, two spaces at the end")
            << "Label3"
            << "2. Other software is available at:  " << Twips::rect(3360, 2640, 4215, 375)
            << false;
        QTest::newRow("Label4") << "Label4"
                                << "3. This program was designed by Valtmoor Associates"
                                << Twips::rect(3360, 3240, 8055, 375) << false;
        QTest::newRow("Label5") << "Label5"
                                << "4. Direct all questions to:"
                                << Twips::rect(3360, 3840, 5415, 255) << false;
        QTest::newRow("Label6") << "Label6"
                                << "Valtmoor Associates" << Twips::rect(6120, 4920, 4215, 255)
                                << true;
        QTest::newRow("Label7") << "Label7" << PublisherTexts::streetAddress()
                                << Twips::rect(6120, 5280, 3015, 495) << true;
        QTest::newRow("Label8") << "Label8" << PublisherTexts::cityLine()
                                << Twips::rect(6120, 5640, 1575, 375) << true;
        QTest::newRow("Label9") << "Label9" << PublisherTexts::telephone()
                                << Twips::rect(6120, 6000, 1935, 375) << true;
    }
    void theLinesShowTheirTexts() {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QRect, place);
        QFETCH(bool, italic);
        FakePlatform fake;
        QLabel* line = labelNamed(openHelp(), label);
        QCOMPARE(line->text(), text);
        QCOMPARE(line->geometry(), place);
        QCOMPARE(line->font().family(), QString("MS Sans Serif"));
        QCOMPARE(line->font().pointSizeF(), 12.0);
        QVERIFY(line->font().bold());
        QCOMPARE(line->font().italic(), italic);
        QVERIFY(!line->font().underline());
        // Only the left-alignment bit is tested, not the whole alignment value.
        QVERIFY(line->alignment() & Qt::AlignLeft);
        QVERIFY(line->autoFillBackground());
        QCOMPARE(line->palette().color(QPalette::Window), QColor(Qt::white));
    }

    void theLinkContinuesLineTwo() {
        FakePlatform fake;
        frmhelp* help = openHelp();
        LinkLabel* link = help->lblLink;
        QCOMPARE(link->text(), PublisherTexts::catalogueAddress());
        QCOMPARE(link->pos(), Twips::point(7560, 2640));
        // The link shares Label3's top edge and starts at 7560 twips, just after Label3 ends at
        // 3360 + 4215 = 7575, so it reads as the end of line two. It is blue, underlined and bold
        // at 12 points.
        QCOMPARE(link->y(), help->Label3->y());
        QCOMPARE(textColour(link), QColor(0, 0, 255));
        QVERIFY(link->font().underline());
        QVERIFY(link->font().bold());
        QCOMPARE(link->font().pointSizeF(), 12.0);
        QVERIFY(link->autoFillBackground());
        // System colour 9, the text of an active caption bar: white in the standard scheme.
        QCOMPARE(link->palette().color(QPalette::Window), QColor(255, 255, 255));
    }

    void clickingAnotherLineOpensNothing() {
        FakePlatform fake;
        frmhelp* help = openHelp();
        // The frame must be exposed before simulated clicks reach its widgets.
        QVERIFY(QTest::qWaitForWindowExposed(Forms::frame()));
        click(help->Label3);
        click(help->Label6);
        // Plain lines, including the italic address line, open nothing.
        QVERIFY(fake.shell.opened.isEmpty());
        click(help->lblLink);
        // Only the link opens anything: its address is handed to the shell as UTF-8 bytes, and the
        // help screen stays active afterwards.
        QCOMPARE(fake.shell.opened, QByteArrayList{PublisherTexts::catalogueAddress().toUtf8()});
        QCOMPARE(Forms::frame()->activeChild(), help);
    }

    void theMenuBarHoldsExitAloneWhileItIsActive() {
        FakePlatform fake;
        frmhelp* help = openHelp();
        QCOMPARE(menuCaptions(), QStringList{"Exit"});
        QCOMPARE(Forms::frame()->menuBarActions(), QList<QAction*>{help->mnuExit});
    }

    void exitClosesItAndTheNextOpeningIsTheSame() {
        FakePlatform fake;
        QPointer<frmhelp> first = openHelp();
        // The first instance's link geometry is kept so that the rebuilt screen can be compared
        // with it.
        const QRect linkPlace = first->lblLink->geometry();
        first->mnuExit->trigger();
        QCOMPARE(Forms::find<frmhelp>(), nullptr);
        flushDeletes();
        QVERIFY(first.isNull());
        // After closing, the welcome screen is active again and the frame's own menu returns.
        QCOMPARE(Forms::frame()->activeChild(), Forms::find<frmWelcome>());
        QCOMPARE(menuCaptions(), kFrameMenu);

        frmhelp* second = openHelp();
        QCOMPARE(second->lblLink->text(), PublisherTexts::catalogueAddress());
        QCOMPARE(second->lblLink->geometry(), linkPlace);
        QCOMPARE(second->Label3->text(), QString("2. Other software is available at:  "));
    }

    // With the About screen opened in front, choosing Help again finds the existing help screen.
    // The edited text survives, About stays the active child, and there is still only one help
    // screen.
    void helpWhileOpenBehindAnotherChildChangesNothing() {
        FakePlatform fake;
        frmhelp* help = openHelp();
        help->Label4->setText("kept");
        auto* frame = static_cast<MDIForm1*>(Forms::frame());
        frame->mnuabout->trigger();
        frmAbout* about = Forms::find<frmAbout>();
        QCOMPARE(frame->activeChild(), about);

        frame->mnuHelp->trigger();
        QCOMPARE(Forms::find<frmhelp>(), help);
        QCOMPARE(help->Label4->text(), QString("kept"));
        QCOMPARE(frame->activeChild(), about);
        QCOMPARE(frame->findChildren<frmhelp*>().size(), 1);
    }
};

QTEST_MAIN(HelpScreenTest)
#include "tst_helpscreen.moc"
