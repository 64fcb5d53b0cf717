/*
 * Checks the directions screen frmHelp1 as a child of the MDI frame: its rules text, heading,
 * layout, fonts, menu bar, and how it opens and closes. Each test makes a FakePlatform and loads
 * MDIForm1 before frmHelp1, because activation, maximising and the menu bar are read back through
 * the frame that Forms holds. Loading while the screen is open returns the same object. mnuExit
 * closes it, and a later load builds a new one. The expected text kRules is assembled here from
 * kParagraphs, so any change to the screen's wording must be made in both places.
 */
#include "FakePlatform.h"
#include "InfoScreens.h"
#include "ProgramFolder.h"

#include "app/MDIForm1.h"
#include "app/frmWelcome.h"
#include "board/Form1.h"
#include "info/frmHelp1.h"
#include "platform/Label.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QTest>

using namespace InfoScreens;

namespace {

// The paragraphs must match the screen character for character, including the trailing space after
// paragraph 3 and the spelling as it stands.
const QStringList kParagraphs{
    "1. This game may be played with up to four players. Each player is designated by a color.",
    "2. The object of the game is to acquire the seven objects on the board. Each player in turn "
    "will click the Spin button.",
    "3. A player must move the number of spaces indicated by the spin. All movement is "
    "counterclockwise. ",
    "4. When a player lands on an item space, he will check it off on his check list.",
    "5. A player who has only one item left on his gleanery list may elect not to move. To "
    "collect the last item, he must land on the last item space with the exact number of moves. "
    "He may elect to waite for the correct number of moves on the spin button to land on the "
    "last item.",
    "6. Each player will deposit his playing piece in either the R,B,G, or Y box on the board, "
    "depending on the color of his playing piece.",
};

// Each pair of paragraphs is joined by two kCrLf line breaks, which leaves one empty line between
// them and none before the first or after the last.
const QString kRules = kParagraphs.join(kCrLf + kCrLf);

} // namespace

class DirectionsTest : public QObject {
    Q_OBJECT

private slots:
    // The font substitutes are installed once, before any test resolves a label's drawn face with
    // QFontInfo.
    void initTestCase() { WindowStyle::installFontSubstitutes(); }

    void theRulesAreTheSixParagraphsSeparatedByEmptyLines() {
        FakePlatform fake;
        Forms::load<MDIForm1>();
        frmHelp1* directions = Forms::load<frmHelp1>();
        const QString caption = directions->Label1->text();
        QCOMPARE(caption, kRules);
        // These checks pin down single points that a whole-text mismatch would not explain.
        // Paragraph 3's trailing space sits just before the empty line. The design-time name never
        // shows as text. Splitting on an empty line gives exactly six parts. No run of three line
        // breaks means no empty line is doubled.
        QVERIFY(caption.contains("counterclockwise. \r\n\r\n4. When"));
        QVERIFY(caption.startsWith("1. This game"));
        QVERIFY(caption.endsWith("color of his playing piece."));
        QVERIFY(!caption.contains("Label1"));
        QCOMPARE(caption.split(kCrLf + kCrLf).size(), 6);
        QVERIFY(!caption.contains(kCrLf + kCrLf + kCrLf));
    }

    void theScreenShowsMaximisedWithItsHeading() {
        FakePlatform fake;
        Forms::load<MDIForm1>();
        frmHelp1* directions = Forms::load<frmHelp1>();
        // Loading makes the screen the frame's active child, and its host window is maximised.
        QCOMPARE(Forms::frame()->activeChild(), directions);
        QVERIFY(hostOf(directions)->isMaximized());
        QCOMPARE(directions->windowTitle(), QString("Directions"));
        QCOMPARE(directions->palette().color(QPalette::Window), QColor(Qt::white));

        QCOMPARE(directions->Label10->text(), QString("Game Rules"));
        // Geometry is expected through Twips::rect, so the numbers stay in the twip units of the
        // layout.
        QCOMPARE(directions->Label10->geometry(), Twips::rect(5400, 600, 2895, 615));
        QCOMPARE(directions->Label10->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        QCOMPARE(directions->Label1->geometry(), Twips::rect(3240, 2160, 9735, 5895));
        QVERIFY(directions->Label1->wordWrap());
        QCOMPARE(directions->Label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // Both labels fill their own background in the same white as the window, so no other
        // colour shows behind the text.
        for (const Label* label : {directions->Label1, directions->Label10}) {
            QVERIFY(label->autoFillBackground());
            QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::white));
        }
    }

    // Rows name a label by its member name. The heading is 13.5 points and the rules use the
    // window's 12 points, both bold.
    void theHeadingAndTheRulesShowTheirFonts_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qreal>("pointSize");
        QTest::newRow("heading") << "Label10" << 13.5;
        QTest::newRow("rules, in the window's font") << "Label1" << 12.0;
    }

    void theHeadingAndTheRulesShowTheirFonts() {
        QFETCH(QString, label);
        QFETCH(qreal, pointSize);
        FakePlatform fake;
        Forms::load<MDIForm1>();
        frmHelp1* directions = Forms::load<frmHelp1>();
        // Any row name other than "Label10" selects Label1.
        const Label* shown = label == "Label10" ? directions->Label10 : directions->Label1;
        // MS Sans Serif bold, drawn in the sans-serif face mapped to it.
        QCOMPARE(shown->font().family(), QString("MS Sans Serif"));
        // QFontInfo reports the face that was actually resolved, which depends on the substitutes
        // installed in initTestCase, while font() keeps the family that was asked for.
        const QFontInfo drawn(shown->font());
        QCOMPARE(drawn.family(), QString("Liberation Sans"));
        QCOMPARE(drawn.pointSizeF(), pointSize);
        QVERIFY(drawn.bold());
        QVERIFY(!drawn.italic());
    }

    // Changing the text first shows that the second load hands back the untouched existing object
    // rather than a rebuilt screen. The child count confirms that no second instance was made.
    void openingItAgainWhileOpenChangesNothing() {
        FakePlatform fake;
        Forms::load<MDIForm1>();
        frmHelp1* directions = Forms::load<frmHelp1>();
        directions->Label1->setText("kept");
        QCOMPARE(Forms::load<frmHelp1>(), directions);
        QCOMPARE(directions->Label1->text(), QString("kept"));
        QCOMPARE(Forms::frame()->findChildren<frmHelp1*>().size(), 1);
    }

    void theMenuBarHoldsExitAloneWhileItIsActive() {
        FakePlatform fake;
        Forms::load<MDIForm1>();
        frmHelp1* directions = Forms::load<frmHelp1>();
        // While this screen is active, the frame's menu bar holds only the screen's own Exit
        // action.
        QCOMPARE(menuCaptions(), QStringList{"Exit"});
        QCOMPARE(Forms::frame()->menuBarActions(), QList<QAction*>{directions->mnuExit});
    }

    void exitClosesItAndTheNextOpeningShowsTheSameText() {
        FakePlatform fake;
        Forms::load<MDIForm1>();
        QPointer<frmHelp1> first = Forms::load<frmHelp1>();
        first->mnuExit->trigger();
        // Forms::find forgets the screen as soon as Exit runs, but the object is destroyed only
        // when flushDeletes runs the deferred deletes, which is what the QPointer check observes.
        QCOMPARE(Forms::find<frmHelp1>(), nullptr);
        flushDeletes();
        QVERIFY(first.isNull());
        QCOMPARE(Forms::frame()->activeChild(), Forms::find<frmWelcome>());
        QCOMPARE(menuCaptions(), kFrameMenu);

        // A new instance shows kRules again, so the text is set when the screen is built and not
        // carried over from the first one.
        frmHelp1* second = Forms::load<frmHelp1>();
        QCOMPARE(second->Label1->text(), kRules);
        QCOMPARE(menuCaptions(), QStringList{"Exit"});
    }

    void exitMakesTheBoardActiveAgain() {
        FakePlatform fake;
        ProgramFolder folder;
        // The shipped files are copied into a program folder before the board Form1 is loaded.
        folder.copyAllShipped();
        Forms::load<MDIForm1>();
        Form1* board = Forms::load<Form1>();
        Forms::load<frmHelp1>()->mnuExit->trigger();
        // Closing the directions screen returns activation to the board that was open beneath it,
        // still maximised, not to the welcome screen.
        QCOMPARE(Forms::find<Form1>(), board);
        QCOMPARE(Forms::frame()->activeChild(), board);
        QVERIFY(hostOf(board)->isMaximized());
    }
};

QTEST_MAIN(DirectionsTest)
#include "tst_directions.moc"
