#pragma once

#include "platform/FormWindow.h"

class Form1 : public FormWindow {
    Q_OBJECT

public:
    Form1();
};
