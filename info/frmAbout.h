#pragma once

#include "platform/FormWindow.h"

class frmAbout : public FormWindow {
    Q_OBJECT

public:
    frmAbout();
};
