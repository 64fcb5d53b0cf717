/*
 * Builds the main frame with four menu actions whose handlers load a form or end the session. The
 * load handler closes file number 1, switches the shared title that message boxes with no caption
 * read, and opens the welcome screen with its version line.
 */
#include "app/MDIForm1.h"

#include "app/AppInfo.h"
#include "app/BuildVersionText.h"
#include "app/frmWelcome.h"
#include "board/Form1.h"
#include "info/frmAbout.h"
#include "info/frmhelp.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/SequentialFiles.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QAction>
#include <QMdiArea>

namespace {

constexpr QSize kRestoredClientSize = Twips::size(3480, 2895);

} // namespace

MDIForm1::MDIForm1() {
    setWindowTitle(QStringLiteral("Gleanery Hunt"));
    workspace()->setBackground(WindowStyle::systemColour(12));

    // Builds one action from a caption and a member-function pointer, and its slot calls the
    // handler through that pointer inside EventGuard::run, so one wrapper serves all four actions.
    auto menuItem = [this](const QString& caption, void (MDIForm1::*handler)()) {
        auto* action = new QAction(caption, this);
        connect(action, &QAction::triggered, this,
                [this, handler] { EventGuard::run([this, handler] { (this->*handler)(); }); });
        return action;
    };
    mnuHelp = menuItem(QStringLiteral("Help"), &MDIForm1::mnuHelp_Click);
    mnuStart = menuItem(QStringLiteral("Start"), &MDIForm1::mnuStart_Click);
    mnuabout = menuItem(QStringLiteral("About"), &MDIForm1::mnuabout_Click);
    mnuExit = menuItem(QStringLiteral("Exit"), &MDIForm1::mnuExit_Click);
    setOwnMenu({mnuHelp, mnuStart, mnuabout, mnuExit});
    setRestoredWorkspaceSize(kRestoredClientSize);
}

void MDIForm1::Form_Load() {
    SequentialFiles::close(1);
    AppInfo::setTitle(QStringLiteral("Gleanery Hunt"));
    // Forms::load may return null, so the version line is set only when a welcome screen came
    // back.
    if (frmWelcome* welcome = Forms::load<frmWelcome>())
        welcome->Label5->setText(BuildVersionText());
}

void MDIForm1::mnuHelp_Click() {
    Forms::load<frmhelp>();
}

void MDIForm1::mnuStart_Click() {
    Forms::load<Form1>();
}

void MDIForm1::mnuabout_Click() {
    Forms::load<frmAbout>();
}

void MDIForm1::mnuExit_Click() {
    Platform::session().endAtOnce(0);
}
