/*
 * Tests the spinner, which Command1 turns and Label1 shows, and the per-colour win counters on
 * Label4 to Label7, raised by Command2, 4, 5 and 6 and reset by Command7. The fake platform
 * supplies random values, clock time and a beep counter, so each spin's number, draw count and
 * sound can be checked. Boards are opened either through OpenedBoard or by building the fake and
 * folder by hand, when random values or the clock must be set first. The tests also check what a
 * spin, Start, reset and reopening leave untouched.
 */
#include "BoardTestSupport.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/ProgramFolder.h"

#include "board/Form1.h"
#include "platform/FixedStartRandom.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/WindowStyle.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include <cmath>

namespace {

void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Order is blue, red, green, yellow, matching the button order used in winsCountPerColour.
QStringList counters(const Form1* board) {
    return {board->Label4->text(), board->Label5->text(), board->Label6->text(),
            board->Label7->text()};
}

// The number a spin shows for a draw u, worked out apart from the board.
QString shownFor(float u) {
    return QString::number(int(std::floor(13.0 * double(u))));
}

QStringList captionsOf(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts << action->text();
    return texts;
}

} // namespace

class tst_SpinScore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void spinDrawsSecondsPlusOne_data();
    void spinDrawsSecondsPlusOne();
    void spinStaysWithinZeroToTwelve();
    void generatorContinuesAcrossCloseAndReopen();
    void beepAfterTheCaptionChanged();
    void spinLeavesEverythingElse();

    void winsCountPerColour_data();
    void winsCountPerColour();
    void threeGreenWins();
    void countsGoPastWholeNumberLimits_data();
    void countsGoPastWholeNumberLimits();
    void resetScores();
    void startLeavesTheCountersAndSpinner();
    void exitAndStartGiveFreshCounters();
};

void tst_SpinScore::initTestCase() {
    WindowStyle::installFontSubstitutes();
}

// A spin draws the clock's seconds plus one values and shows the last. At second 30 that is 31
// draws, ending at value 30: (5 × 30 + 3) mod 13 = 153 mod 13 = 10. At second 59 the last draw is
// value 59: 298 mod 13 = 12.
void tst_SpinScore::spinDrawsSecondsPlusOne_data() {
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("draws");
    QTest::addColumn<QString>("shown");
    // Value i of the fake generator shows (5 i + 3) mod 13.
    QTest::newRow("second 00") << "14:07:00" << 1 << "3";
    QTest::newRow("second 30") << "00:00:30" << 31 << "10";
    QTest::newRow("second 59") << "23:59:59" << 60 << "12";
}

void tst_SpinScore::spinDrawsSecondsPlusOne() {
    QFETCH(QString, time);
    QFETCH(int, draws);
    QFETCH(QString, shown);
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    fake.random.values.clear();
    // Each value is (k + 0.5) / 13, the middle of the k-th thirteenth, so floor(13u) is exactly k
    // with no rounding at the edges.
    for (int i = 0; i < 60; ++i)
        fake.random.values << (float((5 * i + 3) % 13) + 0.5f) / 13.0f;
    fake.clock.time = time;
    Form1* board = openBoard();
    QVERIFY(board);

    click(board->Command1);

    QCOMPARE(fake.random.draws, draws);
    QCOMPARE(board->Label1->text(), shown);
    QCOMPARE(fake.sound.beeps, 1);

    // The clock is unchanged, so the second spin draws the same number of values again and beeps
    // once more.
    click(board->Command1);
    QCOMPARE(fake.random.draws, 2 * draws);
    QCOMPARE(fake.sound.beeps, 2);
}

// 0.99999994f is the largest float below 1: 13 times it is about 12.999999, which floors to 12,
// while 0.0f gives 0. Across 120 spins both extremes must appear and nothing outside 0 to 12.
void tst_SpinScore::spinStaysWithinZeroToTwelve() {
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    fake.random.values = {0.99999994f, 0.0f};
    Form1* board = openBoard();
    QVERIFY(board);
    const QStringList allowed{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    QSet<QString> seen;
    for (int spin = 0; spin < 120; ++spin) {
        fake.clock.time = QStringLiteral("08:15:%1").arg(spin % 60, 2, 10, QLatin1Char('0'));
        click(board->Command1);
        QVERIFY2(allowed.contains(board->Label1->text()), qPrintable(board->Label1->text()));
        seen.insert(board->Label1->text());
    }
    QVERIFY(seen.contains(QStringLiteral("12")));
    QVERIFY(seen.contains(QStringLiteral("0")));
    QCOMPARE(fake.sound.beeps, 120);
}

// Second 03 means four draws per spin, so the first two spins show values 3 and 7 of the fixed
// sequence. After closing and reopening, the next spins must show values 11 and 15; a restarted
// generator would show 3 and 7 again. The reference instance reproduces the sequence from its
// start, and the guard fails the test if those values cannot tell the two cases apart.
void tst_SpinScore::generatorContinuesAcrossCloseAndReopen() {
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    FixedStartRandom generator;
    fake.install({.random = &generator});

    FixedStartRandom reference;
    QList<float> sequence;
    for (int i = 0; i < 16; ++i)
        sequence << reference.next();
    // From its start, the sequence would show these; continued, the later ones.
    QVERIFY2(shownFor(sequence.at(3)) != shownFor(sequence.at(7)) ||
                 shownFor(sequence.at(11)) != shownFor(sequence.at(15)),
             "the fixed sequence cannot tell a restart from a continuation here");

    fake.clock.time = QStringLiteral("12:00:03");
    Form1* board = openBoard();
    QVERIFY(board);
    click(board->Command1);
    QCOMPARE(board->Label1->text(), shownFor(sequence.at(3)));
    click(board->Command1);
    QCOMPARE(board->Label1->text(), shownFor(sequence.at(7)));

    board->mnuExit->trigger();
    flushDeletes();
    board = openBoard();
    QVERIFY(board);
    QCOMPARE(board->Label1->text(), QStringLiteral("0"));
    click(board->Command1);
    QCOMPARE(board->Label1->text(), shownFor(sequence.at(11)));
    click(board->Command1);
    QCOMPARE(board->Label1->text(), shownFor(sequence.at(15)));
}

// The beep hook reads Label1 when the beep happens. Seeing "6" (floor(13 × 0.5)) at both beeps
// shows the caption is set before the beep.
void tst_SpinScore::beepAfterTheCaptionChanged() {
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    fake.random.values = {0.5f};
    Form1* board = openBoard();
    QVERIFY(board);
    QStringList captionsAtBeep;
    fake.sound.onBeep = [&] { captionsAtBeep << board->Label1->text(); };
    click(board->Command1);
    click(board->Command1);
    QCOMPARE(captionsAtBeep, (QStringList{"6", "6"}));
    QCOMPARE(fake.sound.beeps, 2);
}

// A spin of 0.3 shows floor(3.9) = 3. It must leave the moved piece, the checked box and the green
// count as they were, and load no pictures.
void tst_SpinScore::spinLeavesEverythingElse() {
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    fake.random.values = {0.3f};
    Form1* board = openBoard();
    QVERIFY(board);
    board->Picture2_DragDrop(1, 9);
    board->Check1[11]->setChecked(true);
    click(board->Command5);
    fake.pictures.loaded.clear();
    click(board->Command1);
    QCOMPARE(board->Label1->text(), QStringLiteral("3"));
    QCOMPARE(cellsShowingPieces(board), (QList<int>{9, 31, 61, 91}));
    QVERIFY(board->Check1[11]->isChecked());
    QCOMPARE(counters(board), (QStringList{"0", "0", "1", "0"}));
    QVERIFY(fake.pictures.loaded.isEmpty());
}

void tst_SpinScore::winsCountPerColour_data() {
    QTest::addColumn<int>("column"); // blue, red, green, yellow
    QTest::newRow("blue") << 0;
    QTest::newRow("red") << 1;
    QTest::newRow("green") << 2;
    QTest::newRow("yellow") << 3;
}

// Two clicks of one colour's button raise only that counter, to 2, and leave the spinner at 0.
void tst_SpinScore::winsCountPerColour() {
    QFETCH(int, column);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    const QList<QPushButton*> buttons{board->Command2, board->Command4, board->Command5,
                                      board->Command6};
    click(buttons.at(column));
    click(buttons.at(column));
    QStringList expected{"0", "0", "0", "0"};
    expected[column] = QStringLiteral("2");
    QCOMPARE(counters(board), expected);
    QCOMPARE(board->Label1->text(), QStringLiteral("0"));
}

void tst_SpinScore::threeGreenWins() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    for (int i = 0; i < 3; ++i)
        click(board->Command5);
    QCOMPARE(counters(board), (QStringList{"0", "0", "3", "0"}));
    QCOMPARE(board->Label14->text(), QStringLiteral("Green"));
}

// Each shown value is a whole-number limit: 2^15 − 1, 2^31 − 1 and 2^53 − 1. One win must give the
// next number exactly, with no message.
void tst_SpinScore::countsGoPastWholeNumberLimits_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("next");
    QTest::newRow("16-bit") << "32767"
                            << "32768";
    QTest::newRow("32-bit") << "2147483647"
                            << "2147483648";
    QTest::newRow("exact far out") << "9007199254740991"
                                   << "9007199254740992";
}

void tst_SpinScore::countsGoPastWholeNumberLimits() {
    QFETCH(QString, shown);
    QFETCH(QString, next);
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    board->Label4->setText(shown);
    click(board->Command2);
    QCOMPARE(board->Label4->text(), next);
    QVERIFY(fake.messages.texts.isEmpty());
}

// The draw 0.7 shows floor(9.1) = 9. Reset zeroes only the counters, leaving the spinner and the
// check box, and counting starts again from 0.
void tst_SpinScore::resetScores() {
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    fake.random.values = {0.7f};
    Form1* board = openBoard();
    QVERIFY(board);
    click(board->Command7);
    QCOMPARE(counters(board), (QStringList{"0", "0", "0", "0"}));

    click(board->Command2);
    click(board->Command4);
    click(board->Command4);
    click(board->Command6);
    click(board->Command1);
    board->Check1[2]->setChecked(true);
    QCOMPARE(counters(board), (QStringList{"1", "2", "0", "1"}));
    click(board->Command7);
    QCOMPARE(counters(board), (QStringList{"0", "0", "0", "0"}));
    QCOMPARE(board->Label1->text(), QStringLiteral("9"));
    QVERIFY(board->Check1[2]->isChecked());
    click(board->Command4);
    QCOMPARE(counters(board), (QStringList{"0", "1", "0", "0"}));
}

// The draw 0.99 shows floor(12.87) = 12. Command3 must leave both that and the counters as they
// were.
void tst_SpinScore::startLeavesTheCountersAndSpinner() {
    FakePlatform fake;
    ProgramFolder folder;
    folder.copyAllShipped();
    fake.random.values = {0.99f};
    Form1* board = openBoard();
    QVERIFY(board);
    click(board->Command6);
    click(board->Command2);
    click(board->Command1);
    click(board->Command3);
    QCOMPARE(counters(board), (QStringList{"1", "0", "0", "1"}));
    QCOMPARE(board->Label1->text(), QStringLiteral("12"));
}

// After Exit and pending deletions, no Form1 remains. The reopened board starts with zeroed
// counters, and the frame's menu bar has only Directions and Exit.
void tst_SpinScore::exitAndStartGiveFreshCounters() {
    OpenedBoard opened;
    auto& [fake, folder, board] = opened;
    QVERIFY(board);
    click(board->Command4);
    click(board->Command5);
    board->mnuExit->trigger();
    flushDeletes();
    QVERIFY(!Forms::find<Form1>());
    board = openBoard();
    QVERIFY(board);
    QCOMPARE(counters(board), (QStringList{"0", "0", "0", "0"}));
    QCOMPARE(captionsOf(Forms::frame()->menuBarActions()), (QStringList{"Directions", "Exit"}));
}

// Creates the application and runs this class's tests.
QTEST_MAIN(tst_SpinScore)
#include "tst_spinscore.moc"
