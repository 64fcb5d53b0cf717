#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>

class QAction;

// A window of the program with exactly one instance, opened and closed by class through
// Forms. Its load handler runs before it first shows.
class FormWindow : public QWidget {
    Q_OBJECT

public:
    enum class Placement {
        CentredOnScreen, // a top-level window of its own
        Maximised,       // a child of the frame that fills its workspace
        StoredPlace,     // a child of the frame in normal state at storedPlace()
    };

    explicit FormWindow(Placement placement);

    Placement placement() const { return m_placement; }
    bool isFrameChild() const { return m_placement != Placement::CentredOnScreen; }

    // Where the client area of a StoredPlace child begins, from the workspace's top-left.
    virtual QPoint storedPlace() const { return {}; }

    // The load handler.
    virtual void Form_Load() {}

    // The child's own menu, shown in the frame's menu bar while the child is active.
    virtual QList<QAction*> menuActions() const { return {}; }

protected:
    // A top-level window closed by the user ends the program; a child never closes this
    // way (it has no control box).
    void closeEvent(QCloseEvent* event) override;

private:
    Placement m_placement;
};
