#pragma once

#include "platform/Forms.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QStringList>
#include <QTest>

// What the information-screen suites look at: the menu bar, the subwindow that hosts a
// child, and clicks routed as the user makes them, through the frame's own window.
namespace InfoScreens {

inline const QString kCrLf = QStringLiteral("\r\n");

inline QStringList menuCaptions() {
    QStringList captions;
    for (const QAction* action : Forms::frame()->menuBarActions())
        captions << action->text();
    return captions;
}

inline const QStringList kFrameMenu{"Help", "Start", "About", "Exit"};

inline QMdiSubWindow* hostOf(const QWidget* child) {
    return qobject_cast<QMdiSubWindow*>(child->parentWidget());
}

// The child's client area from the workspace's top-left, in pixels.
inline QPoint placeInWorkspace(const QWidget* child) {
    return child->mapTo(Forms::frame()->workspace()->viewport(), QPoint());
}

// A left click at a point of the widget, delivered to whatever the frame shows there.
inline void clickAt(const QWidget* widget, const QPoint& point) {
    QWidget* frame = Forms::frame();
    QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, widget->mapTo(frame, point));
}

inline void click(const QWidget* widget) {
    clickAt(widget, widget->rect().center());
}

inline QColor textColour(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

// The size of a one-line text in the widget's font, as a label draws it.
inline QSize oneLineSize(const QWidget* widget, const QString& text) {
    return QFontMetrics(widget->font())
        .boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, text)
        .size();
}

} // namespace InfoScreens
