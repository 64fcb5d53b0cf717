#include "info/frmAbout.h"

frmAbout::frmAbout()
    : FormWindow(Placement::StoredPlace) {
    setWindowTitle(QStringLiteral("About"));
}
