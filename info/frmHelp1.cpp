#include "info/frmHelp1.h"

frmHelp1::frmHelp1()
    : FormWindow(Placement::Maximised)
{
    setWindowTitle(QStringLiteral("Directions"));
}
