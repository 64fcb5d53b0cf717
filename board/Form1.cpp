#include "board/Form1.h"

Form1::Form1()
    : FormWindow(Placement::Maximised) {
    setWindowTitle(QStringLiteral("Playing Board"));
}
