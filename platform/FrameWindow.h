#pragma once

#include <QList>
#include <QMainWindow>

class FormWindow;
class QAction;
class QMdiArea;
class QMdiSubWindow;

// The multiple-document frame: hosts the program's child windows in its workspace and
// shows the active child's own menu in its menu bar in place of its own.
class FrameWindow : public QMainWindow {
    Q_OBJECT

public:
    FrameWindow();
    ~FrameWindow() override;

    // The load handler.
    virtual void Form_Load() {}

    QMdiArea* workspace() const { return m_workspace; }

    // Shows a child that has just loaded and makes it the active child. The frame itself
    // becomes visible, maximised, with its first child.
    void host(FormWindow* child);
    // Takes a child out of the workspace and destroys it.
    void release(FormWindow* child);

    FormWindow* activeChild() const;
    // The actions now in the menu bar, in order.
    QList<QAction*> menuBarActions() const;

protected:
    void setOwnMenu(const QList<QAction*>& actions);
    // The size of the workspace under the menu bar while the frame is restored; call it once
    // the frame's own menu is in place.
    void setRestoredWorkspaceSize(const QSize& size);
    // The frame's close button ends the program, as its "Exit" does.
    void closeEvent(QCloseEvent* event) override;

private:
    void showMenuOf(QMdiSubWindow* active);

    QMdiArea* m_workspace;
    QList<QAction*> m_ownMenu;
};
