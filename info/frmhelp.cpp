#include "info/frmhelp.h"

frmhelp::frmhelp()
    : FormWindow(Placement::Maximised) {
    setWindowTitle(QStringLiteral("Help 1 -- General Information"));
}
