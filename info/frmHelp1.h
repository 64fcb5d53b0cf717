#pragma once

#include "platform/FormWindow.h"

class frmHelp1 : public FormWindow {
    Q_OBJECT

public:
    frmHelp1();
};
