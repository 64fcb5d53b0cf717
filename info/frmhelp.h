#pragma once

#include "platform/FormWindow.h"

class frmhelp : public FormWindow {
    Q_OBJECT

public:
    frmhelp();
};
