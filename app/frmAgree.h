#pragma once

#include "platform/FormWindow.h"

class Label;
class QPushButton;
class QRadioButton;
class TextBox;

// The licence agreement: the first window of the program. It shows only while agree.dat
// holds no; otherwise it closes itself in its load handler and opens the main frame.
class frmAgree : public FormWindow {
    Q_OBJECT

public:
    frmAgree();

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();

    QPushButton* Command2;
    QPushButton* Command1;
    QRadioButton* Option2;
    QRadioButton* Option1;
    TextBox* Text1;
    Label* Label2;
    Label* Label1;
};
