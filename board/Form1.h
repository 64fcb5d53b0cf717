#pragma once

#include "board/BoardTables.h"
#include "platform/FormWindow.h"

#include <QUuid>

#include <array>

class Label;
class LaneCell;
class PictureBox;
class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;

// The playing board: the ring of Squares with the colour lanes on them, the item
// check-lists, the score board, the spinner and the "Start" button. All game state lives
// in the controls.
class Form1 : public FormWindow {
    Q_OBJECT

public:
    Form1();

    void Form_Load() override;
    QList<QAction*> menuActions() const override;

    // Puts the board into its starting state; the "Start" button's run also sets the
    // Squares' size.
    void LayOutBoard(bool squareSizeStep);

    void Command3_Click();
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Picture2_DragDrop(int sourceIndex, int targetIndex);
    void mnuDir_Click();
    void mnuExit_Click();

    // Names this board instance in the payload of its cells' drags.
    const QUuid& dragIdentity() const { return m_dragIdentity; }

    std::array<PictureBox*, kSquareCount> Picture1{};
    std::array<LaneCell*, kLaneCellCount> Picture2{};
    std::array<QCheckBox*, kCheckBoxCount> Check1{};

    QGroupBox* Frame1;
    QGroupBox* Frame2;

    Label* Label1;
    Label* Label2;
    Label* Label3;
    Label* Label4;
    Label* Label5;
    Label* Label6;
    Label* Label7;
    Label* Label8;
    Label* Label9;
    Label* Label10;
    Label* Label11;
    Label* Label12;
    Label* Label13;
    Label* Label14;
    Label* Label15;

    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command7;

    QAction* mnuDir;
    QAction* mnuExit;

private:
    void buildSquares();
    void buildLaneCells();
    void buildCheckLists();
    void buildScoreBoard();
    void buildSpinnerAndStart();
    void setFocusOrder();
    void connectHandlers();

    Label*& label(int number);
    QPushButton*& command(int number);
    void countWin(Label* counter);

    QUuid m_dragIdentity;
};
