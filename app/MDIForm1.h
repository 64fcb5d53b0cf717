#pragma once

#include "platform/FrameWindow.h"

class QAction;

// The main frame: hosts every screen after start-up; its menu opens the board, the
// general-information screen and the About box, and ends the program.
class MDIForm1 : public FrameWindow {
    Q_OBJECT

public:
    MDIForm1();

    void Form_Load() override;
    void mnuHelp_Click();
    void mnuStart_Click();
    void mnuabout_Click();
    void mnuExit_Click();

    QAction* mnuHelp;
    QAction* mnuStart;
    QAction* mnuabout;
    QAction* mnuExit;
};
