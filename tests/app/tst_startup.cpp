/*
 * Drives the program's start-up end to end on faked platform services and a scratch program
 * folder. The acceptance file decides whether the licence agreement or the frame with its welcome
 * screen opens first; the tests check what each choice writes back, whether the session ends and
 * with which status, which message a bad file raises, and the windows' stored layout, fonts,
 * colours and keyboard behaviour. Most tests build an Installation, call startUp() and inspect the
 * windows that Forms finds. The last few call StartUp::run() instead, going through the whole
 * program with its event loop and message box.
 */
#include "FakePlatform.h"
#include "MessageBoxWatcher.h"
#include "ProgramFolder.h"

#include "app/AppInfo.h"
#include "app/BuildVersionText.h"
#include "app/MDIForm1.h"
#include "app/StartUp.h"
#include "app/frmAgree.h"
#include "app/frmWelcome.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/SequentialFiles.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// Two CR LF lines; tests compare the agreement's text box with these bytes to show the file
// reaches the box unchanged, line endings included.
const QByteArray kLicence = "Software licence of Gleanery Hunt.\r\nSecond line.\r\n";

// Records every window of a class that was ever shown, even for a moment.
class ShowRecorder : public QObject {
public:
    // Filters the events of every object in the application, so a window that is shown and hidden
    // again within one call is still caught.
    ShowRecorder() { qApp->installEventFilter(this); }
    ~ShowRecorder() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // className gives the most derived class, so a shown agreement window records as frmAgree
        // and not as its base class.
        if (event->type() == QEvent::Show && watched->isWidgetType())
            shown << QString::fromLatin1(watched->metaObject()->className());
        // Returning false lets the show event go on to its widget; the recorder only watches.
        return false;
    }
    QStringList shown;
};

// A program folder holding agree.dat and license.txt, with the platform's services faked.
struct Installation {
    // The acceptance file's bytes are written exactly as given, with no line ending added; the
    // licence defaults to the two-line kLicence.
    explicit Installation(const QByteArray& agreeDat, const QByteArray& licence = kLicence) {
        folder.write("agree.dat", agreeDat);
        folder.write("license.txt", licence);
    }
    // Members are built in declaration order and destroyed in the reverse one, so the fake
    // services are in place before the files are written and outlive the folder.
    FakePlatform fake;
    ProgramFolder folder;
};

// Opens the first window as the program's start-up does, on the fake services.
// The open welcome screen's label of that name.
Label* welcomeLabel(const QString& name) {
    frmWelcome* welcome = Forms::find<frmWelcome>();
    // Maps the names used in data rows to the label members, so a data-driven test can name its
    // label as a string.
    const QMap<QString, Label*> labels{{"Label1", welcome->Label1},
                                       {"Label5", welcome->Label5},
                                       {"Label4", welcome->Label4},
                                       {"Label3", welcome->Label3}};
    // A name not in the map gives a null pointer, QMap::value's default for a pointer type.
    return labels.value(name);
}

void startUp() {
    // Returns once the first window is open, entering no event loop, so each test goes on to
    // inspect that window straight away.
    StartUp::openFirstWindow();
}

// A shown agreement window that has the keyboard focus.
frmAgree* activeAgreement() {
    frmAgree* agreement = Forms::find<frmAgree>();
    if (!agreement)
        return nullptr;
    // activateWindow only asks the window system; qWaitForWindowActive spins the event loop until
    // the window is active or the wait times out, and then the null result makes the caller's
    // QVERIFY fail.
    agreement->activateWindow();
    return QTest::qWaitForWindowActive(agreement) ? agreement : nullptr;
}

// The colour painted at a place of the widget, as plain red, green and blue.
QColor pixelAt(QWidget* widget, const QPoint& place) {
    // grab renders the widget off screen; fromRgb drops the alpha, so the result compares equal to
    // an opaque QColor built from three numbers.
    return QColor::fromRgb(widget->grab().toImage().pixel(place));
}

void clickHandled(QAbstractButton* button) {
    // A real press and release at the button's centre, so the button's own click handling runs, as
    // it would for a user.
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList menuCaptions() {
    QStringList captions;
    // Only the top-level menu captions, which change when the active child brings a menu of its
    // own.
    for (const QAction* action : Forms::frame()->menuBarActions())
        captions << action->text();
    return captions;
}

bool anyWindowVisible() {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        // Hidden windows count as gone even while their objects still exist.
        if (window->isVisible())
            return true;
    }
    return false;
}

} // namespace

// Each private slot is a test that QTest runs in declaration order; a slot ending in _data
// supplies rows for the test of the same name, which then runs once per row.
class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    // The classic faces map to the installed ones, as at the program's start.
    void initTestCase() { WindowStyle::installFontSubstitutes(); }

    void theAcceptanceFileDecidesWhetherTheAgreementShows_data() {
        QTest::addColumn<QByteArray>("agreeDat");
        QTest::addColumn<bool>("agreementShows");
        // Only the exact lower-case item no shows the agreement: the first comma-separated item is
        // compared with its quotes stripped, and the comparison is case-sensitive, as the No and
        // NO rows show.
        QTest::newRow("no") << QByteArray("no\r\n") << true;
        QTest::newRow("quoted no") << QByteArray("\"no\"\r\n") << true;
        QTest::newRow("no, a comma and more") << QByteArray("no,more\r\n") << true;
        // A last line without CR LF still reads as no.
        QTest::newRow("no without line ending") << QByteArray("no") << true;
        QTest::newRow("No") << QByteArray("No\r\n") << false;
        QTest::newRow("NO") << QByteArray("NO\r\n") << false;
        QTest::newRow("yes") << QByteArray("yes\r\n") << false;
        // A number is not the text no, so the frame opens.
        QTest::newRow("a number") << QByteArray("0\r\n") << false;
        // The first item is empty, so the no after the comma is never compared.
        QTest::newRow("empty item before a comma") << QByteArray(",no\r\n") << false;
    }

    void theAcceptanceFileDecidesWhetherTheAgreementShows() {
        QFETCH(QByteArray, agreeDat);
        QFETCH(bool, agreementShows);
        Installation installed(agreeDat);
        auto& [fake, folder] = installed;
        // Set up before start-up, so a frame or agreement flashed and hidden again would still be
        // recorded.
        ShowRecorder recorder;

        startUp();

        // Every row is a good start: no message text and no ended session.
        QVERIFY(fake.messages.texts.isEmpty());
        QVERIFY(!fake.session.ended);
        // Reading the acceptance file never rewrites it, whichever row.
        QCOMPARE(folder.read("agree.dat"), agreeDat);
        if (agreementShows) {
            frmAgree* agreement = Forms::find<frmAgree>();
            QVERIFY(agreement && agreement->isVisible());
            // text() turns the box's line breaks back into CR LF, so it equals the file's bytes.
            QCOMPARE(agreement->Text1->text(), QString::fromLatin1(kLicence));
            // Neither option starts checked, so the user has to choose one.
            QVERIFY(!agreement->Option1->isChecked());
            QVERIFY(!agreement->Option2->isChecked());
            // The frame is not created until the licence is accepted.
            QCOMPARE(Forms::frame(), nullptr);
            // Until the frame loads, the program title is the short one; the frame's own test sees
            // the full title.
            QCOMPARE(AppInfo::title(), QStringLiteral("Gleanery"));
        } else {
            // Not only absent at the end: the agreement was never shown, even for a moment.
            QVERIFY(!recorder.shown.contains("frmAgree"));
            QCOMPARE(Forms::find<frmAgree>(), nullptr);
            QVERIFY(Forms::find<MDIForm1>()->isVisible());
            QVERIFY(Forms::find<frmWelcome>()->isVisible());
        }
    }

    void theFrameOpensMaximisedWithTheWelcomeScreen() {
        Installation installed("yes\r\n");
        startUp();

        MDIForm1* frame = Forms::find<MDIForm1>();
        QVERIFY(frame->isVisible());
        // The frame opens maximised, and its welcome child is maximised inside it.
        QVERIFY(frame->isMaximized());
        QCOMPARE(AppInfo::title(), QStringLiteral("Gleanery Hunt"));
        // The frame's own menu while the welcome screen is the active child; a child with its own
        // menu replaces it, as the keyboard-switching test shows.
        QCOMPARE(menuCaptions(), QStringList({"Help", "Start", "About", "Exit"}));
        frmWelcome* welcome = Forms::find<frmWelcome>();
        QCOMPARE(frame->activeChild(), welcome);
        // parentWidget is the sub-window that wraps the form inside the workspace; maximising
        // happens on that wrapper.
        QVERIFY(welcome->parentWidget()->isMaximized());
        QCOMPARE(welcome->windowTitle(), QStringLiteral("Welcome"));
        // The version line is built from the build version, as theVersionLineShowsEveryNumberWhole
        // checks for other numbers.
        QCOMPARE(welcome->Label5->text(), QStringLiteral("Version 3.0.0"));
        QCOMPARE(welcome->Label3->text(), QStringLiteral("Gleanery Hunt"));
        QCOMPARE(welcome->Label1->text(), QStringLiteral("Valtmoor Associates Software"));
        // Only that the notice line has some text.
        QVERIFY(!welcome->Label4->text().isEmpty());
    }

    void theWelcomeScreenKeepsItsStoredLayout() {
        Installation installed("yes\r\n");
        startUp();
        frmWelcome* welcome = Forms::find<frmWelcome>();

        // Twips::rect converts each stored value to pixels, rounding to nearest: 4200 twips give
        // 280 px and 840 give 56 px.
        QCOMPARE(welcome->Label3->geometry(), Twips::rect(4200, 840, 6495, 1215));
        QCOMPARE(welcome->Picture1->geometry(), Twips::rect(5640, 2520, 3615, 3015));
        QCOMPARE(welcome->Label5->geometry(), Twips::rect(5280, 7560, 4455, 495));
        QCOMPARE(welcome->Label4->geometry(), Twips::rect(4920, 9240, 5175, 495));
        QCOMPARE(welcome->Label1->geometry(), Twips::rect(5520, 9960, 3735, 495));
        // The loaded picture's own size in pixels.
        QCOMPARE(welcome->Picture1->pixmap().size(), QSize(239, 203));
        const QColor lightCyan(192, 255, 255);
        QCOMPARE(welcome->palette().color(QPalette::Window), lightCyan);
        // The title label carries the same ground colour in its own palette, so it paints no box
        // of a different colour.
        QCOMPARE(welcome->Label3->palette().color(QPalette::Window), lightCyan);
        QCOMPARE(welcome->Label3->font().pointSizeF(), 48.0);
        QVERIFY(welcome->Label3->font().italic() && welcome->Label3->font().bold());
        // Masked to the horizontal bits, since the vertical alignment is not under test.
        QCOMPARE(welcome->Label3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    void acceptingRecordsYesAndOpensTheFrame() {
        // A quoted no, a long rest and a second line: accepting has to replace the whole file, not
        // just the first item.
        Installation installed("\"no\",with a much longer rest of the line\r\nmore\r\n");
        auto& [fake, folder] = installed;
        startUp();
        frmAgree* agreement = Forms::find<frmAgree>();

        clickHandled(agreement->Option1);
        clickHandled(agreement->Command1);

        // The file becomes exactly one yes line; the longer old contents and the second line are
        // gone.
        QCOMPARE(folder.read("agree.dat"), QByteArray("yes\r\n"));
        QVERIFY(!fake.session.ended);
        // The agreement window is unloaded once the licence is accepted.
        QCOMPARE(Forms::find<frmAgree>(), nullptr);
        QVERIFY(Forms::find<MDIForm1>()->isVisible());
        QVERIFY(Forms::find<frmWelcome>()->isVisible());

        // The next start skips the agreement.
        Forms::unloadAll();
        // Every form is unloaded and pending deletions are let through before the second start, so
        // the windows checked next belong to it.
        flushDeletes();
        ShowRecorder recorder;
        startUp();
        // The yes written a moment ago is read back, so the agreement never shows.
        QVERIFY(!recorder.shown.contains("frmAgree"));
        QVERIFY(Forms::find<MDIForm1>()->isVisible());
    }

    void leavingWithoutAcceptingEndsTheProgram_data() {
        QTest::addColumn<QStringList>("clicks");
        // Next counts as leaving unless the accept option is checked at the moment it is pressed.
        QTest::newRow("Next with no option") << QStringList{"Next"};
        QTest::newRow("Next after not accepting") << QStringList{"Option2", "Next"};
        QTest::newRow("Next after changing one's mind")
            << QStringList{"Option1", "Option2", "Next"};
        // Cancel ends the program even with the licence accepted.
        QTest::newRow("Cancel") << QStringList{"Cancel"};
        QTest::newRow("Cancel after accepting") << QStringList{"Option1", "Cancel"};
    }

    void leavingWithoutAcceptingEndsTheProgram() {
        QFETCH(QStringList, clicks);
        Installation installed("no\r\n");
        auto& [fake, folder] = installed;
        startUp();
        frmAgree* agreement = Forms::find<frmAgree>();
        const QMap<QString, QAbstractButton*> buttons{{"Option1", agreement->Option1},
                                                      {"Option2", agreement->Option2},
                                                      {"Next", agreement->Command1},
                                                      {"Cancel", agreement->Command2}};

        // Clicks run in row order, so in the changed-mind row the later option is the one checked
        // when Next is pressed.
        for (const QString& click : clicks)
            clickHandled(buttons.value(click));

        // Leaving is an ordinary end: the session ends with status 0, not the failure status, and
        // no message appears.
        QVERIFY(fake.session.ended);
        QCOMPARE(fake.session.exitStatus, 0);
        QVERIFY(fake.messages.texts.isEmpty());
        // The acceptance file keeps its no.
        QCOMPARE(folder.read("agree.dat"), QByteArray("no\r\n"));
        QCOMPARE(Forms::frame(), nullptr);
        // No window stays visible once the session has ended.
        QVERIFY(!anyWindowVisible());
    }

    void theOptionsFormOneGroup() {
        Installation installed("no\r\n");
        startUp();
        frmAgree* agreement = Forms::find<frmAgree>();
        clickHandled(agreement->Option1);
        // Checking the second option unchecks the first: the two radio buttons behave as one
        // exclusive group.
        clickHandled(agreement->Option2);
        QVERIFY(!agreement->Option1->isChecked());
        QVERIFY(agreement->Option2->isChecked());
    }

    void theAgreementWindowKeepsItsStoredLayout() {
        Installation installed("no\r\n");
        startUp();
        frmAgree* agreement = Forms::find<frmAgree>();

        QCOMPARE(agreement->windowTitle(), QStringLiteral("License"));
        QCOMPARE(agreement->size(), Twips::size(9420, 8490));
        // The window asks for no close button in its title bar.
        QVERIFY(!(agreement->windowFlags() & Qt::WindowCloseButtonHint));
        // The double space before License is part of the stored caption and is compared as it
        // stands.
        QCOMPARE(agreement->Option1->text(), QStringLiteral("I accept terms of the  License."));
        QCOMPARE(agreement->Option2->text(),
                 QStringLiteral("I do not accept terms of the  License."));
        QCOMPARE(agreement->Command1->text(), QStringLiteral("Next >"));
        QCOMPARE(agreement->Command2->text(), QStringLiteral("Cancel"));
        QCOMPARE(agreement->Label1->text(), QStringLiteral("Software License Agreement"));
        QCOMPARE(agreement->Label2->text().size(), 97);
        // The 40 leading spaces are part of the stored caption; the length check guards the rest
        // of it.
        QVERIFY(agreement->Label2->text().startsWith(QString(40, ' ') + "You must read"));
        // A negative left: the band starts 80 px left of the window (-1200 / 15) and, 793 px wide,
        // ends at 713 px, past the window's 628 px width, so it covers both sides.
        QCOMPARE(agreement->Label2->geometry(), Twips::rect(-1200, 720, 11895, 375));
        QCOMPARE(agreement->Text1->geometry(), Twips::rect(1200, 1440, 7095, 4695));
        QCOMPARE(agreement->Command1->geometry(), Twips::rect(2640, 7200, 1815, 615));
        // Neither button is a default or auto-default, so Enter presses neither;
        // enterAndEscPressNoButton checks the same from the keyboard.
        QVERIFY(!agreement->Command1->isDefault() && !agreement->Command1->autoDefault());
        QVERIFY(!agreement->Command2->isDefault() && !agreement->Command2->autoDefault());

        // The focus order: text box, the two options, Next, Cancel.
        const QList<QWidget*> controls{agreement->Text1, agreement->Option1, agreement->Option2,
                                       agreement->Command1, agreement->Command2};
        QList<QWidget*> order;
        // Walks the focus chain from the text box, keeping only these five controls in the order
        // met and skipping every other widget, until five have been collected.
        for (QWidget* w = agreement->Text1; order.size() < controls.size();
             w = w->nextInFocusChain()) {
            if (controls.contains(w))
                order << w;
        }
        QCOMPARE(order, controls);
    }

    void theLicenceTextEndsEveryLineWithCrLf_data() {
        QTest::addColumn<QByteArray>("licence");
        QTest::addColumn<QString>("shown");
        // An empty file gives an empty box, not one blank line.
        QTest::newRow("empty file") << QByteArray() << "";
        // A last line without an ending is given CR LF.
        QTest::newRow("last line without ending") << QByteArray("one\r\ntwo") << "one\r\ntwo\r\n";
        // LF-only endings become CR LF.
        QTest::newRow("LF endings") << QByteArray("one\ntwo\n") << "one\r\ntwo\r\n";
        // Blank lines in the middle stay as they are.
        QTest::newRow("empty lines kept")
            << QByteArray("one\r\n\r\ntwo\r\n") << "one\r\n\r\ntwo\r\n";
    }

    void theLicenceTextEndsEveryLineWithCrLf() {
        QFETCH(QByteArray, licence);
        QFETCH(QString, shown);
        Installation installed("no\r\n", licence);
        auto& [fake, folder] = installed;
        startUp();
        // The window shows as usual, also over an empty file: nothing reads past its end.
        QVERIFY2(fake.messages.texts.isEmpty(), qPrintable(fake.messages.texts.join('\n')));
        QVERIFY(!fake.session.ended);
        frmAgree* agreement = Forms::find<frmAgree>();
        QVERIFY(agreement && agreement->isVisible());
        // text() gives CR LF back, so the expected strings are written with CR LF too.
        QCOMPARE(agreement->Text1->text(), shown);
    }

    void unreadableStartUpFilesStopTheProgram_data() {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("message");
        // Each message names the fault and then the full path; %1 is filled with the scratch
        // folder's path when the test compares.
        QTest::newRow("agree.dat missing") << "no agree.dat"
                                           << "File not found: %1/agree.dat";
        // An empty acceptance file has no first item to read.
        QTest::newRow("agree.dat empty") << "empty agree.dat"
                                         << "Input past end of file: %1/agree.dat";
        // A folder in the file's place fails to open rather than reading as empty.
        QTest::newRow("agree.dat a folder") << "agree.dat folder"
                                            << "Path/File access error: %1/agree.dat";
        QTest::newRow("license.txt missing") << "no license.txt"
                                             << "File not found: %1/license.txt";
        // Many short lines whose total passes SequentialFiles::kMaxTextBytes, though no single
        // line does.
        QTest::newRow("license.txt of many lines past the bound")
            << "huge license.txt"
            << "Out of string space: %1/license.txt";
    }

    void unreadableStartUpFilesStopTheProgram() {
        QFETCH(QString, problem);
        QFETCH(QString, message);
        Installation installed("no\r\n");
        auto& [fake, folder] = installed;
        // The installation starts good; each row then spoils exactly one file.
        if (problem == "no agree.dat")
            folder.remove("agree.dat");
        if (problem == "empty agree.dat")
            folder.write("agree.dat", QByteArray());
        if (problem == "agree.dat folder") {
            folder.remove("agree.dat");
            QDir(folder.path()).mkdir("agree.dat");
        }
        if (problem == "no license.txt")
            folder.remove("license.txt");
        if (problem == "huge license.txt") {
            // Short lines, each well within the bound of one line, that add up past it.
            const QByteArray line = QByteArray(1022, 'x') + "\r\n";
            folder.write("license.txt",
                         line.repeated(SequentialFiles::kMaxTextBytes / line.size() + 2));
        }
        ShowRecorder recorder;

        startUp();

        // Exactly one message, and its caption is the short title, because the failure comes
        // before the frame has loaded.
        QCOMPARE(fake.messages.texts, QStringList{message.arg(folder.path())});
        QCOMPARE(fake.messages.captions, QStringList{"Gleanery"});
        QVERIFY(fake.session.ended);
        // The session ends with EventGuard's failure status, not the 0 that a user's exit gives.
        QCOMPARE(fake.session.exitStatus, EventGuard::kFailureStatus);
        // Nothing was shown, not even the agreement: each fault is caught before any window
        // appears.
        QVERIFY(recorder.shown.isEmpty());
    }

    // A read-only agree.dat is tried as an ordinary user by the bad-file tests: root may write
    // any file.
    void aFolderInPlaceOfTheAcceptanceFileKeepsTheFrameClosed() {
        Installation installed("no\r\n");
        auto& [fake, folder] = installed;
        startUp();
        frmAgree* agreement = Forms::find<frmAgree>();
        // The path is taken before the file is swapped for a folder, so the message can be matched
        // against it.
        const QString path = folder.filePath("agree.dat");
        // The agreement is already up and the file becomes a folder only now, so the failure comes
        // when yes is written, not at start-up.
        folder.remove("agree.dat");
        QDir(folder.path()).mkdir("agree.dat");

        clickHandled(agreement->Option1);
        clickHandled(agreement->Command1);

        // Writing yes over a folder fails with the access error, naming the path.
        QCOMPARE(fake.messages.texts, QStringList{"Path/File access error: " + path});
        QVERIFY(fake.session.ended);
        QCOMPARE(fake.session.exitStatus, EventGuard::kFailureStatus);
        // The frame never opens after a failed write.
        QCOMPARE(Forms::frame(), nullptr);
        // The folder is still there: the failed write did not remove it to make a file.
        QVERIFY(QFileInfo(path).isDir());
    }

    void exitAndTheCloseButtonEndTheProgram_data() {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("Exit") << false;
        QTest::newRow("close button") << true;
    }

    void exitAndTheCloseButtonEndTheProgram() {
        QFETCH(bool, closeButton);
        Installation installed("yes\r\n");
        auto& [fake, folder] = installed;
        startUp();
        MDIForm1* frame = Forms::find<MDIForm1>();
        // close() goes through the frame's close handling, as the title bar's close button would.
        if (closeButton)
            frame->close();
        else
            frame->mnuExit->trigger();
        QVERIFY(fake.session.ended);
        QCOMPARE(fake.session.exitStatus, 0);
        // The frame is hidden once the session has ended.
        QVERIFY(!frame->isVisible());
        // Leaving from the frame does not touch the acceptance file.
        QCOMPARE(folder.read("agree.dat"), QByteArray("yes\r\n"));
    }

    void tabWalksTheAgreementsFocusOrder_data() {
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QStringList>("focus");
        // The two options are one stop, entered at the end that Tab comes from; the arrows move
        // between them.
        QTest::newRow("Tab") << false << QStringList{"Option1", "Command1", "Command2", "Text1"};
        // Backwards, the option stop is entered at Option2, the end next to Next; after four steps
        // either way the focus is back at the text box, so the chain is a closed ring.
        QTest::newRow("Shift+Tab")
            << true << QStringList{"Command2", "Command1", "Option2", "Text1"};
    }

    void tabWalksTheAgreementsFocusOrder() {
        QFETCH(bool, backwards);
        QFETCH(QStringList, focus);
        Installation installed("no\r\n");
        startUp();
        frmAgree* agreement = activeAgreement();
        QVERIFY(agreement);
        const QMap<QWidget*, QString> names{{agreement->Text1, "Text1"},
                                            {agreement->Option1, "Option1"},
                                            {agreement->Option2, "Option2"},
                                            {agreement->Command1, "Command1"},
                                            {agreement->Command2, "Command2"}};
        // The text box has the focus first, being first in the focus order.
        QCOMPARE(names.value(QApplication::focusWidget()), QStringLiteral("Text1"));

        QStringList walked;
        for (qsizetype i = 0; i < focus.size(); ++i) {
            // Each key goes to whatever holds the focus at that moment, as a real keypress would.
            QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
            // A widget outside the five records as another widget, so a stray stop fails the
            // comparison.
            walked << names.value(QApplication::focusWidget(), "another widget");
        }
        QCOMPARE(walked, focus);
        // Tab moved the focus on; it typed nothing into the licence text.
        QCOMPARE(agreement->Text1->text(), QString::fromLatin1(kLicence));
    }

    void theLicenceCanBeAcceptedWithTheKeyboardAlone_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("Tab, then Space on the accept option")
            << QList<int>{Qt::Key_Tab, Qt::Key_Space};
        // The arrows move between the options and check the one they reach, so the last key, Up,
        // leaves the accept option checked after Space had checked the other.
        QTest::newRow("Tab, Down and Space on the other option, then Up")
            << QList<int>{Qt::Key_Tab, Qt::Key_Down, Qt::Key_Space, Qt::Key_Up};
    }

    void theLicenceCanBeAcceptedWithTheKeyboardAlone() {
        QFETCH(QList<int>, keys);
        Installation installed("no\r\n");
        auto& [fake, folder] = installed;
        startUp();
        frmAgree* agreement = activeAgreement();
        QVERIFY(agreement);

        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(agreement->Option1->isChecked());
        // On to "Next >" with Tab, then press it with Space.
        for (int tabs = 0; tabs < 4 && QApplication::focusWidget() != agreement->Command1; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), agreement->Command1);
        // Space on a focused button clicks it, here recording the acceptance.
        QTest::keyClick(agreement->Command1, Qt::Key_Space);

        QCOMPARE(folder.read("agree.dat"), QByteArray("yes\r\n"));
        QVERIFY(!fake.session.ended);
        QCOMPARE(Forms::find<frmAgree>(), nullptr);
        QVERIFY(Forms::find<MDIForm1>()->isVisible());
    }

    void enterAndEscPressNoButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void enterAndEscPressNoButton() {
        QFETCH(int, key);
        Installation installed("no\r\n");
        auto& [fake, folder] = installed;
        startUp();
        frmAgree* agreement = activeAgreement();
        QVERIFY(agreement);
        // With the licence accepted, "Next >" would record it and "Cancel" would end.
        QTest::keyClick(agreement->Text1, Qt::Key_Tab);
        QTest::keyClick(agreement->Option1, Qt::Key_Space);
        // The focus stays on the option, so Enter or Esc reaches the window with no button
        // focused.
        QCOMPARE(QApplication::focusWidget(), agreement->Option1);

        // The key goes to the window as a whole, where a default or escape button would pick it
        // up.
        QTest::keyClick(agreement->windowHandle(), Qt::Key(key));

        // A button that a key presses shows pressed at once and clicks a moment later.
        QVERIFY(!agreement->Command1->isDown());
        // Neither button is held down, so no delayed click is on its way.
        QVERIFY(!agreement->Command2->isDown());
        QVERIFY(!fake.session.ended);
        QCOMPARE(folder.read("agree.dat"), QByteArray("no\r\n"));
        // The same window is still open and no frame has been made.
        QCOMPARE(Forms::find<frmAgree>(), agreement);
        QVERIFY(agreement->isVisible());
        QCOMPARE(Forms::frame(), nullptr);
    }

    void theLicenceTextBoxShowsWhiteWithItsScrollBarAndTakesTyping() {
        // A colour scheme whose text boxes are not white: the licence box stays white.
        const QPalette scheme = QApplication::palette();
        QPalette grey = scheme;
        grey.setColor(QPalette::Base, QColor(200, 200, 200));
        // The grey scheme is in force only while the agreement is built; it is restored straight
        // after, so later tests start from the standard one.
        QApplication::setPalette(grey);
        Installation installed("no\r\n");
        startUp();
        frmAgree* agreement = activeAgreement();
        QApplication::setPalette(scheme);
        QVERIFY(agreement);
        TextBox* text = agreement->Text1;

        QCOMPARE(QApplication::focusWidget(), text);
        const QWidget* area = text->viewport();
        // Three pixels above the viewport's bottom, below the two licence lines, where only the
        // box's ground shows.
        const QPoint belowTheText(area->width() / 2, area->height() - 3);
        QCOMPARE(pixelAt(text, area->mapTo(text, belowTheText)), QColor(255, 255, 255));
        // Two lines fill no box, yet the vertical bar shows along its right edge.
        const QScrollBar* bar = text->verticalScrollBar();
        QVERIFY(bar->isVisible());
        // The bar's right edge lies just inside the frame: the box's last column minus frameWidth.
        QCOMPARE(bar->mapTo(text, bar->rect().topRight()).x(),
                 text->width() - 1 - text->frameWidth());
        // Taller than half the box, so the bar runs down its side rather than showing as a stub.
        QVERIFY(bar->height() > text->height() / 2);

        // The box takes typing: it is not read-only.
        QTest::keyClicks(text, "My notes");
        QTest::keyClick(text, Qt::Key_Return);
        // Return inserts a line break, which text() gives back as CR LF.
        QVERIFY(text->text().contains("My notes\r\n"));
    }

    void theAgreementsControlsSitAtTheirStoredPlaces_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("place");
        // Twips::rect rounds each value to pixels: 4920 twips give 328 px and 615 give 41 px.
        QTest::newRow("Cancel") << "Command2" << Twips::rect(4920, 7200, 1575, 615);
        QTest::newRow("Next >") << "Command1" << Twips::rect(2640, 7200, 1815, 615);
        // 255 twips give a 17 px tall option.
        QTest::newRow("do not accept") << "Option2" << Twips::rect(3480, 6720, 3255, 255);
        QTest::newRow("accept") << "Option1" << Twips::rect(3480, 6360, 2655, 255);
        QTest::newRow("licence text") << "Text1" << Twips::rect(1200, 1440, 7095, 4695);
        QTest::newRow("band") << "Label2" << Twips::rect(-1200, 720, 11895, 375);
        QTest::newRow("heading") << "Label1" << Twips::rect(2400, 240, 3855, 495);
    }

    void theAgreementsControlsSitAtTheirStoredPlaces() {
        QFETCH(QString, control);
        QFETCH(QRect, place);
        Installation installed("no\r\n");
        startUp();
        frmAgree* agreement = Forms::find<frmAgree>();
        const QMap<QString, QWidget*> controls{
            {"Command2", agreement->Command2}, {"Command1", agreement->Command1},
            {"Option2", agreement->Option2},   {"Option1", agreement->Option1},
            {"Text1", agreement->Text1},       {"Label2", agreement->Label2},
            {"Label1", agreement->Label1}};
        // Each row looks its control up by name in this map.
        QCOMPARE(controls.value(control)->geometry(), place);
    }

    void theAgreementLabelsShowTheirOwnFonts_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qreal>("pointSize");
        QTest::newRow("heading") << "Label1" << 12.0;
        // 9.75 pt, unlike the 8.25 pt of the agreement's other controls.
        QTest::newRow("notice band") << "Label2" << 9.75;
    }

    void theAgreementLabelsShowTheirOwnFonts() {
        QFETCH(QString, label);
        QFETCH(qreal, pointSize);
        Installation installed("no\r\n");
        startUp();
        frmAgree* agreement = Forms::find<frmAgree>();
        const QMap<QString, QLabel*> labels{{"Label1", agreement->Label1},
                                            {"Label2", agreement->Label2}};
        // The font that the label is drawn in, once the classic face has been mapped to the
        // one this system has.
        const QFontInfo shown(labels.value(label)->font());
        // The classic face asked for is matched to the face substituted for it in initTestCase.
        QCOMPARE(shown.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(shown.pointSizeF(), pointSize);
        QVERIFY(shown.bold());
        QVERIFY(!shown.italic());
        QVERIFY(!shown.underline());
    }

    void theAgreementsOtherControlsShowTheDialogFontWhole_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("accept") << "Option1";
        QTest::newRow("do not accept") << "Option2";
        QTest::newRow("Next >") << "Command1";
        QTest::newRow("Cancel") << "Command2";
        // The text box has no caption, so only its font is checked.
        QTest::newRow("licence text") << "Text1";
    }

    void theAgreementsOtherControlsShowTheDialogFontWhole() {
        QFETCH(QString, control);
        Installation installed("no\r\n");
        startUp();
        frmAgree* agreement = Forms::find<frmAgree>();
        const QMap<QString, QWidget*> controls{{"Option1", agreement->Option1},
                                               {"Option2", agreement->Option2},
                                               {"Command1", agreement->Command1},
                                               {"Command2", agreement->Command2},
                                               {"Text1", agreement->Text1}};
        QWidget* widget = controls.value(control);
        // The default dialog font: MS Sans Serif 8.25 pt regular, drawn in its mapped face.
        const QFontInfo shown(widget->font());
        QCOMPARE(shown.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(shown.pointSizeF(), 8.25);
        QVERIFY(!shown.bold());
        QVERIFY(!shown.italic());
        // In that font every caption fits its stored width and shows whole.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // sizeHint is the width the caption needs in this font; it must not exceed the width
            // taken from the stored twips.
            QVERIFY2(button->sizeHint().width() <= button->width(),
                     qPrintable(QStringLiteral("needs %1 px, has %2 px")
                                    .arg(button->sizeHint().width())
                                    .arg(button->width())));
        }
    }

    void theWelcomeLogoSitsInASunkenTwoPixelBorder() {
        Installation installed("yes\r\n");
        startUp();
        QLabel* box = Forms::find<frmWelcome>()->Picture1;
        constexpr int kBorder = 2;
        // Converted to 32-bit RGB, like the logo below, so pixels compare like for like.
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect inner = shown.rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
        // The logo starts at the inner corner and is cut off at the inner edges.
        const QImage logo = QImage(QStringLiteral(":/pictures/logo.jpg"))
                                .convertToFormat(QImage::Format_RGB32)
                                .copy(QRect(QPoint(), inner.size()));
        // Image equality compares every pixel of the inner area with the logo's top-left part of
        // the same size.
        QVERIFY(shown.copy(inner) == logo);
        // Sunken: the top and left edges in shadow, the bottom and right ones lit, two pixels
        // each.
        const QColor shadow = QColor::fromRgb(box->palette().color(QPalette::Dark).rgb());
        const QColor lit = QColor::fromRgb(box->palette().color(QPalette::Light).rgb());
        // The two shades must differ, or a sunken border could not be told from a raised one.
        QVERIFY(shadow != lit);
        const int middleX = shown.width() / 2;
        const int middleY = shown.height() / 2;
        // Samples the middle of each edge, ring 0 outermost, keeping clear of the corners where
        // the shades meet.
        for (int ring = 0; ring < kBorder; ++ring) {
            QCOMPARE(QColor::fromRgb(shown.pixel(middleX, ring)), shadow);
            QCOMPARE(QColor::fromRgb(shown.pixel(ring, middleY)), shadow);
            QCOMPARE(QColor::fromRgb(shown.pixel(middleX, shown.height() - 1 - ring)), lit);
            QCOMPARE(QColor::fromRgb(shown.pixel(shown.width() - 1 - ring, middleY)), lit);
        }
    }

    void theWelcomeLabelsShowTheirOwnFonts_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qreal>("pointSize");
        // The publisher and notice lines share 14.25 pt.
        QTest::newRow("publisher line") << "Label1" << 14.25;
        QTest::newRow("version line") << "Label5" << 22.5;
        QTest::newRow("notice line") << "Label4" << 14.25;
        QTest::newRow("title") << "Label3" << 48.0;
    }

    void theWelcomeLabelsShowTheirOwnFonts() {
        QFETCH(QString, label);
        QFETCH(qreal, pointSize);
        Installation installed("yes\r\n");
        startUp();
        // QFont, not QFontInfo: the stored face is checked as asked for, before any substitution.
        const QFont font = welcomeLabel(label)->font();
        QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(font.pointSizeF(), pointSize);
        QVERIFY(font.bold());
        QVERIFY(font.italic());
        QVERIFY(!font.underline());
    }

    void theWelcomeLinesShowCentredInTheWindowTextColour_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("publisher line") << "Label1";
        QTest::newRow("version line") << "Label5";
        QTest::newRow("notice line") << "Label4";
        QTest::newRow("title") << "Label3";
    }

    void theWelcomeLinesShowCentredInTheWindowTextColour() {
        QFETCH(QString, label);
        Installation installed("yes\r\n");
        startUp();
        const QImage shown = welcomeLabel(label)->grab().toImage();
        // The top-left pixel is taken as the ground; every other colour counts as text.
        const QRgb ground = shown.pixel(0, 0);
        // left starts past the last column and right before the first, so the first text pixel
        // found moves both.
        int left = shown.width();
        int right = -1;
        QColor darkest(255, 255, 255);
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != ground) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
                const QColor pixel = QColor::fromRgb(shown.pixel(x, y));
                // darkest starts white, so any darker pixel replaces it.
                if (pixel.lightness() < darkest.lightness())
                    darkest = pixel;
            }
        }
        // With no text pixel found, right is still -1.
        QVERIFY2(right >= 0, "the label shows no text");
        // The solid strokes show the colour the text is drawn in: window text (system colour
        // 8), black in the standard scheme, as is the default label text colour.
        QCOMPARE(darkest, QColor(0, 0, 0));
        // As much ground on either side of the text, give or take the slant of italics.
        const int leftGround = left;
        // For a 300 px label with text from column 40 to 257, the sides have 40 and 42 px of
        // ground, a difference of 2, within the 4 px allowed.
        const int rightGround = shown.width() - 1 - right;
        QVERIFY2(
            std::abs(leftGround - rightGround) <= 4,
            qPrintable(QStringLiteral("%1 px left, %2 px right").arg(leftGround).arg(rightGround)));
    }

    void theFrameShowsItsCaptionAndWorkspace() {
        Installation installed("yes\r\n");
        startUp();
        MDIForm1* frame = Forms::find<MDIForm1>();
        // The maximised welcome screen's caption joins the frame's, as in every such frame.
        QCOMPARE(frame->windowTitle(), QStringLiteral("Gleanery Hunt - [Welcome]"));

        // With no child open, the frame's own caption and the bare workspace show.
        Forms::unload<frmWelcome>();
        // Pending deletions are let through, so the closed child is gone before the caption and
        // pixels are read.
        flushDeletes();
        QCOMPARE(frame->windowTitle(), QStringLiteral("Gleanery Hunt"));
        // The viewport is the workspace's painted area.
        QWidget* area = frame->workspace()->viewport();
        // System colour 12, the application workspace, in the standard scheme.
        const QColor workspace(159, 159, 159);
        // Both the centre and a point near the corner, so a part-painted workspace would fail.
        QCOMPARE(pixelAt(area, area->rect().center()), workspace);
        QCOMPARE(pixelAt(area, QPoint(2, 2)), workspace);
    }

    void switchingChildrenWithTheKeyboardSwapsTheMenuBar() {
        Installation installed("yes\r\n");
        // All shipped files are copied so the Start window can load what it needs; agree.dat is
        // written after the copy, so the shipped one cannot bring the agreement back.
        installed.folder.copyAllShipped();
        installed.folder.write("agree.dat", "yes\r\n");
        startUp();
        MDIForm1* frame = Forms::find<MDIForm1>();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // Start opens a second child with its own two-item menu, which replaces the frame's while
        // that child is active.
        frame->mnuStart->trigger();
        QCOMPARE(menuCaptions(), QStringList({"Directions", "Exit"}));
        frmWelcome* welcome = Forms::find<frmWelcome>();
        const QStringList frameMenu{"Help", "Start", "About", "Exit"};

        auto ctrlTab = [] {
            // Keys go to the focused widget, or to the active child when nothing has the focus.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                          : Forms::frame()->activeChild();
            // Control is held down around the Tab, as a user's keystrokes would be.
            QTest::keyPress(target, Qt::Key_Control);
            QTest::keyClick(target, Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyRelease(target, Qt::Key_Control);
        };
        // One switch goes back to the welcome screen and the frame's menu; a second goes to the
        // other child again.
        ctrlTab();
        QCOMPARE(frame->activeChild(), welcome);
        QCOMPARE(menuCaptions(), frameMenu);
        ctrlTab();
        QVERIFY(frame->activeChild() != welcome);
        QCOMPARE(menuCaptions(), QStringList({"Directions", "Exit"}));
    }

    void theScreensPaintTheirGrounds() {
        Installation installed("no\r\n");
        startUp();
        frmAgree* agreement = Forms::find<frmAgree>();
        QVERIFY(QTest::qWaitForWindowExposed(agreement));
        // The notice band runs across the whole width, white in the standard scheme.
        const QImage agreementShown = agreement->grab().toImage();
        // The band starts at 720 twips, 48 px, and is 375 twips, 25 px, tall, so its last row is
        // 48 + 25 - 1 = 72.
        const int bandTop = Twips::toPixels(720);
        const int bandBottom = bandTop + Twips::toPixels(375) - 1;
        // Left edge, middle and right edge: the band's negative left and extra width cover the
        // whole window.
        for (int x : {0, agreement->width() / 2, agreement->width() - 1}) {
            QCOMPARE(QColor::fromRgb(agreementShown.pixel(x, bandTop)), QColor(255, 255, 255));
            QCOMPARE(QColor::fromRgb(agreementShown.pixel(x, bandBottom)), QColor(255, 255, 255));
        }
        // Above it, the window's ground: the button face of the standard scheme.
        QCOMPARE(QColor::fromRgb(agreementShown.pixel(2, bandTop - 1)), QColor(239, 239, 239));

        // Accepting goes straight on to the frame and welcome screen within this same test.
        agreement->Option1->click();
        agreement->Command1->click();
        frmWelcome* welcome = Forms::find<frmWelcome>();
        QVERIFY(QTest::qWaitForWindowExposed(welcome));
        const QColor lightCyan(192, 255, 255);
        const QImage welcomeShown = welcome->grab().toImage();
        // Three pixels in, the welcome window shows its light cyan ground.
        QCOMPARE(QColor::fromRgb(welcomeShown.pixel(3, 3)), lightCyan);
        // Each label's ground is the window's: its corners show no box of its own.
        for (QLabel* label : {welcome->Label1, welcome->Label5, welcome->Label4, welcome->Label3}) {
            const QImage shown = label->grab().toImage();
            // Opposite corners of each label are checked, top-left and bottom-right.
            QCOMPARE(QColor::fromRgb(shown.pixel(0, 0)), lightCyan);
            QCOMPARE(QColor::fromRgb(shown.pixel(shown.width() - 1, shown.height() - 1)),
                     lightCyan);
        }
    }

    void theRestoredFrameHasItsStoredWorkspaceSize() {
        Installation installed("yes\r\n");
        startUp();
        MDIForm1* frame = Forms::find<MDIForm1>();
        QVERIFY(frame->isMaximized());
        frame->showNormal();
        // The change of state goes through the window system, so the check retries until the frame
        // is no longer maximised.
        QTRY_VERIFY(!frame->isMaximized());
        // 3480 by 2895 twips round to 232 by 193 px, since 3480 / 15 = 232 and 2895 / 15 = 193.
        QCOMPARE(frame->workspace()->size(), Twips::size(3480, 2895));
        QCOMPARE(frame->workspace()->size(), QSize(232, 193));
        // The workspace sits directly below the menu bar, with no gap.
        QCOMPARE(frame->workspace()->y(), frame->menuBar()->geometry().bottom() + 1);
    }

    void theProgramReportsAStartUpFailureInItsMessageBox_data() {
        QTest::addColumn<QString>("missing");
        QTest::newRow("agree.dat missing") << "agree.dat";
        QTest::newRow("license.txt missing") << "license.txt";
    }

    void theProgramReportsAStartUpFailureInItsMessageBox() {
        QFETCH(QString, missing);
        // No Installation here: with no fake services in place, the failure reaches a message box,
        // which the watcher records.
        ProgramFolder folder;
        folder.write("agree.dat", "no\r\n");
        folder.write("license.txt", kLicence);
        folder.remove(missing);
        // The short title is set by hand, as the caption the box must carry before the frame has
        // loaded.
        AppInfo::setTitle(QStringLiteral("Gleanery"));
        ShowRecorder recorder;
        MessageBoxWatcher watcher;

        // run goes through the whole program and returns its exit status once the program has
        // ended.
        const int status = StartUp::run();

        QCOMPARE(status, EventGuard::kFailureStatus);
        QCOMPARE(watcher.boxes.size(), 1);
        const MessageBoxWatcher::Box& box = watcher.boxes.first();
        QCOMPARE(box.caption, QStringLiteral("Gleanery"));
        QCOMPARE(box.text, QStringLiteral("File not found: ") + folder.filePath(missing));
        QVERIFY(!box.hasIcon);
        QCOMPARE(box.buttons, QStringList{"OK"});
        QVERIFY(!recorder.shown.contains("frmAgree"));
        QVERIFY(!recorder.shown.contains("MDIForm1"));
        QCOMPARE(Forms::find<frmAgree>(), nullptr);
        // A missing agree.dat reads back as empty bytes; otherwise the file keeps its no.
        QCOMPARE(folder.read("agree.dat"), missing == "agree.dat" ? QByteArray() : "no\r\n");
    }

    void aFailureAfterTheFramesLoadShowsTheGamesTitle() {
        ProgramFolder folder;
        folder.copyAllShipped();
        folder.write("agree.dat", "yes\r\n");
        // A file needed once Start is chosen is removed, so the failure comes only after the frame
        // is up.
        folder.remove("rw.bmp");
        AppInfo::setTitle(QStringLiteral("Gleanery"));
        MessageBoxWatcher watcher;
        // Queued for the event loop that run enters, so Start is triggered after the frame has
        // loaded.
        QTimer::singleShot(0, qApp, [] { Forms::find<MDIForm1>()->mnuStart->trigger(); });

        const int status = StartUp::run();

        QCOMPARE(status, EventGuard::kFailureStatus);
        QCOMPARE(watcher.boxes.size(), 1);
        // Once the frame has loaded, the message box carries the full title.
        QCOMPARE(watcher.boxes.first().caption, QStringLiteral("Gleanery Hunt"));
        QCOMPARE(watcher.boxes.first().text,
                 QStringLiteral("File not found: ") + folder.filePath("rw.bmp"));
    }

    void theProgramSetsUpItsFontsAndRunsUntilItEnds_data() {
        QTest::addColumn<QByteArray>("agreeDat");
        QTest::addColumn<QString>("action");
        QTest::newRow("frame's Exit") << QByteArray("yes\r\n") << "Exit";
        QTest::newRow("frame's close button") << QByteArray("yes\r\n") << "close frame";
        QTest::newRow("agreement's Cancel") << QByteArray("no\r\n") << "Cancel";
        // Closing the agreement ends the program like Cancel, with status 0.
        QTest::newRow("agreement closed") << QByteArray("no\r\n") << "close agreement";
        // Accepting opens the frame, whose Exit then ends the program.
        QTest::newRow("agreement accepted, then Exit") << QByteArray("no\r\n") << "accept";
    }

    void theProgramSetsUpItsFontsAndRunsUntilItEnds() {
        QFETCH(QByteArray, agreeDat);
        QFETCH(QString, action);
        // Start from the toolkit's own font, as a fresh process does.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        QFont::removeSubstitutions(QString::fromLatin1(WindowStyle::kSansSerif));
        QFont::removeSubstitutions(QString::fromLatin1(WindowStyle::kSerif));
        ProgramFolder folder;
        folder.write("agree.dat", agreeDat);
        folder.write("license.txt", kLicence);
        QFont applicationFont;
        QString shownFace;
        qreal shownSize = 0;
        QString titleFace;
        // Leaves the loop with its own status should the action fail to end the program; it
        // is dropped with this scope when the program has ended.
        constexpr int kStillRunning = 99;
        QObject scope;
        // Runs once run has entered its event loop: it queues the fallback exit first, then
        // records the fonts and performs the row's action.
        QTimer::singleShot(0, &scope, [&] {
            QTimer::singleShot(0, &scope, [] { QCoreApplication::exit(kStillRunning); });
            // Read inside the loop, after run has set up its fonts.
            applicationFont = QApplication::font();
            if (frmAgree* agreement = Forms::find<frmAgree>()) {
                // Next's face and size show the application font as it is actually drawn.
                shownFace = QFontInfo(agreement->Command1->font()).family();
                shownSize = QFontInfo(agreement->Command1->font()).pointSizeF();
                titleFace = QFontInfo(agreement->Label1->font()).family();
                if (action == "Cancel") {
                    agreement->Command2->click();
                } else if (action == "accept") {
                    agreement->Option1->click();
                    agreement->Command1->click();
                    // Exit is triggered only if the frame really opened; otherwise the fallback
                    // ends the loop.
                    if (MDIForm1* frame = Forms::find<MDIForm1>(); frame && frame->isVisible())
                        frame->mnuExit->trigger();
                } else {
                    // Closing the agreement as its window's own close would.
                    agreement->close();
                }
            } else if (MDIForm1* frame = Forms::find<MDIForm1>()) {
                shownFace = QFontInfo(frame->menuBar()->font()).family();
                shownSize = QFontInfo(frame->menuBar()->font()).pointSizeF();
                titleFace = QFontInfo(Forms::find<frmWelcome>()->Label3->font()).family();
                if (action == "Exit")
                    frame->mnuExit->trigger();
                else
                    frame->close();
            }
        });

        const int status = StartUp::run();

        // Status 0 shows that the action ended the program, not the fallback's 99.
        QCOMPARE(status, 0);
        // The classic dialog font, MS Sans Serif 8.25 pt, drawn in the face mapped to it.
        QCOMPARE(applicationFont.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(applicationFont.pointSizeF(), 8.25);
        QCOMPARE(shownFace, QStringLiteral("Liberation Sans"));
        QCOMPARE(shownSize, 8.25);
        // A yes start shows the welcome title's serif face, a no start the agreement heading's
        // sans face, so titleFace also tells which window opened.
        QCOMPARE(titleFace, QString::fromLatin1(agreeDat == "yes\r\n" ? "Liberation Serif"
                                                                      : "Liberation Sans"));
        // Only accepting rewrites the file.
        QCOMPARE(folder.read("agree.dat"), action == "accept" ? QByteArray("yes\r\n") : agreeDat);
        // No frame is left once the program has ended.
        QCOMPARE(Forms::frame(), nullptr);
    }

    void theVersionLineShowsEveryNumberWhole_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        QTest::newRow("this release") << 3 << 0 << 0 << "Version 3.0.0";
        QTest::newRow("several digits") << 10 << 2 << 15 << "Version 10.2.15";
        // 65535 is the largest value a quint16 holds, and each part still prints in full.
        QTest::newRow("largest") << 65535 << 65535 << 65535 << "Version 65535.65535.65535";
    }

    void theVersionLineShowsEveryNumberWhole() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, text);
        // BuildVersionText only formats the numbers given, so no program start is needed.
        QCOMPARE(BuildVersionText(AppVersion{quint16(major), quint16(minor), quint16(revision)}),
                 text);
    }
};

// QTEST_MAIN builds the QApplication that the widget tests need and runs every test slot.
QTEST_MAIN(StartUpTest)
#include "tst_startup.moc"
