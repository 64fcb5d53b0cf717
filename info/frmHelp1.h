#pragma once

#include "platform/FormWindow.h"

class Label;
class QAction;

// The Directions screen: the heading "Game Rules" over the six rules of the game.
class frmHelp1 : public FormWindow {
    Q_OBJECT

public:
    frmHelp1();

    void Form_Load() override;
    QList<QAction*> menuActions() const override { return {mnuExit}; }
    void mnuExit_Click();

    Label* Label10;
    Label* Label1;
    QAction* mnuExit;
};
