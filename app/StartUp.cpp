#include "app/StartUp.h"

#include "app/AppTitleCaption.h"
#include "app/frmAgree.h"
#include "platform/DesktopPlatform.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/WindowStyle.h"

#include <QApplication>

namespace StartUp {

void openFirstWindow() {
    EventGuard::run([] { Forms::load<frmAgree>(); });
}

int run() {
    // The program ends only when a handler says so, not when one window closes and the
    // same handler goes on to open another.
    QApplication::setQuitOnLastWindowClosed(false);
    WindowStyle::installFontSubstitutes();

    const AppTitleCaption caption;
    DesktopPlatform platform(caption);
    openFirstWindow();

    int status = platform.session().exitStatus();
    if (!platform.session().hasEnded())
        status = QApplication::exec();
    Forms::unloadAll();
    return status;
}

} // namespace StartUp
