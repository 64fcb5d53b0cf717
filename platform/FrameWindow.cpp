#include "platform/FrameWindow.h"

#include "platform/EventGuard.h"
#include "platform/FormWindow.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <algorithm>

namespace {

// Children have no control box: the subwindow ignores close requests from its caption or
// its keyboard shortcut, and only release() takes it away.
class ChildFrame : public QMdiSubWindow {
public:
    ChildFrame() {
        setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setSystemMenu(nullptr);
        setOption(QMdiSubWindow::RubberBandResize, false);
    }

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

FormWindow* childOf(QMdiSubWindow* frame) {
    return frame ? qobject_cast<FormWindow*>(frame->widget()) : nullptr;
}

} // namespace

FrameWindow::FrameWindow()
    : m_workspace(new QMdiArea(this)) {
    m_workspace->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    m_workspace->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_workspace);
    connect(m_workspace, &QMdiArea::subWindowActivated, this, &FrameWindow::showMenuOf);
}

FrameWindow::~FrameWindow() {
    disconnect(m_workspace, nullptr, this, nullptr);
}

void FrameWindow::host(FormWindow* child) {
    auto* frame = new ChildFrame;
    frame->setWidget(child);
    frame->setWindowTitle(child->windowTitle());
    m_workspace->addSubWindow(frame);
    if (child->placement() == FormWindow::Placement::Maximised) {
        frame->showMaximized();
    } else {
        frame->show();
        // A fixed-size child keeps its subwindow from being resized at the borders too.
        if (child->minimumSize() == child->maximumSize())
            frame->setFixedSize(frame->size());
        // Where the subwindow's decoration is larger than the stored place allows for, the
        // subwindow starts at the workspace's corner rather than be cut off above or left.
        const QPoint place = child->storedPlace() - child->mapTo(frame, QPoint());
        frame->move(std::max(place.x(), 0), std::max(place.y(), 0));
    }
    m_workspace->setActiveSubWindow(frame);
    if (!isVisible())
        showMaximized();
    showMenuOf(m_workspace->activeSubWindow());
}

void FrameWindow::release(FormWindow* child) {
    auto* frame = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    if (!frame)
        return;
    frame->hide();
    m_workspace->removeSubWindow(frame);
    frame->deleteLater();
    const QList<QMdiSubWindow*> remaining =
        m_workspace->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (!remaining.isEmpty())
        m_workspace->setActiveSubWindow(remaining.last());
    showMenuOf(m_workspace->activeSubWindow());
}

void FrameWindow::setRestoredWorkspaceSize(const QSize& size) {
    // The menu bar takes its height above the workspace: lay the window out once at the bare
    // size to learn what the bar and any border take, then add that.
    resize(size);
    layout()->activate();
    resize(size + (this->size() - m_workspace->size()));
}

FormWindow* FrameWindow::activeChild() const {
    return childOf(m_workspace->activeSubWindow());
}

QList<QAction*> FrameWindow::menuBarActions() const {
    return menuBar()->actions();
}

void FrameWindow::setOwnMenu(const QList<QAction*>& actions) {
    m_ownMenu = actions;
    showMenuOf(m_workspace->activeSubWindow());
}

void FrameWindow::showMenuOf(QMdiSubWindow* active) {
    const FormWindow* child = childOf(active);
    QList<QAction*> wanted = child ? child->menuActions() : QList<QAction*>();
    if (wanted.isEmpty())
        wanted = m_ownMenu;
    if (menuBar()->actions() == wanted)
        return;
    menuBar()->clear();
    menuBar()->addActions(wanted);
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    EventGuard::run([] { Platform::session().endAtOnce(0); });
}
