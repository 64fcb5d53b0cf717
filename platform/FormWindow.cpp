/*
 * Gives top-level windows a frame with only a title and ends the session at once when the user
 * closes one; frame children ignore every close request.
 */
#include "platform/FormWindow.h"

#include "platform/EventGuard.h"

#include <QCloseEvent>

FormWindow::FormWindow(Placement placement)
    : m_placement(placement) {
    if (!isFrameChild())
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    if (isFrameChild()) {
        event->ignore();
        return;
    }
    event->accept();
    EventGuard::run([] { Platform::session().endAtOnce(0); });
}
