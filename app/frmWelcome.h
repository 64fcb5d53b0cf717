#pragma once

#include "platform/FormWindow.h"

class Label;
class QLabel;

// The welcome screen: title, publisher logo, version line, notice and publisher line.
class frmWelcome : public FormWindow {
    Q_OBJECT

public:
    frmWelcome();

    void Form_Load() override;

    QLabel* Picture1;
    Label* Label1;
    Label* Label5;
    Label* Label4;
    Label* Label3;
};
