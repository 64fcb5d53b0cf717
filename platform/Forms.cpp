/*
 * Keeps at most one window per class in a static map of guarded pointers, whose entries read as
 * null once their window is destroyed. Unloading drops the entry first, then hands a frame child
 * back to the frame, or hides any other window and deletes it later. Top-level windows are centred
 * on the primary screen's available area, frame included.
 */
#include "platform/Forms.h"

#include "platform/FrameExtents.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

std::map<std::type_index, QPointer<QWidget>>& Forms::open() {
    static std::map<std::type_index, QPointer<QWidget>> windows;
    return windows;
}

QWidget* Forms::entry(std::type_index type) {
    const auto it = open().find(type);
    return it == open().end() ? nullptr : it->second.data();
}

void Forms::enter(std::type_index type, QWidget* window) {
    open()[type] = window;
}

FrameWindow* Forms::frame() {
    for (const auto& [type, window] : open()) {
        if (auto* frame = qobject_cast<FrameWindow*>(window.data()))
            return frame;
    }
    return nullptr;
}

void Forms::show(FormWindow* window) {
    if (window->isFrameChild()) {
        if (FrameWindow* host = frame())
            host->host(window);
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QMargins frame = FrameExtents::expected(window);
        // The whole window is centred, frame included; one larger than the area keeps its
        // top-left corner, and so its title bar, on the screen.
        QRect place(QPoint(), window->size().grownBy(frame));
        place.moveCenter(area.center());
        // Example: with an area 0 to 1919 wide and a window 2000 wide with its frame, centring
        // puts the left edge at -40, which is then clamped to 0.
        place.moveTopLeft(
            QPoint(std::max(place.left(), area.left()), std::max(place.top(), area.top())));
        // The geometry set here is the client area, so the frame's left and top are added back.
        window->setGeometry(
            QRect(place.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
    }
    window->show();
}

void Forms::unload(std::type_index type) {
    const auto it = open().find(type);
    if (it == open().end())
        return;
    QPointer<QWidget> window = it->second;
    // Erasing first makes find() return null, which is how load() sees that a handler unloaded its
    // own window.
    open().erase(it);
    if (!window)
        return;
    auto* form = qobject_cast<FormWindow*>(window.data());
    FrameWindow* host = frame();
    if (form && form->isFrameChild() && host) {
        host->release(form);
        return;
    }
    // The window may be the one whose handler is running: destroy it once that returns.
    window->hide();
    window->deleteLater();
}

void Forms::unloadAll() {
    FrameWindow* host = frame();
    std::map<std::type_index, QPointer<QWidget>> windows;
    windows.swap(open());
    for (auto& [type, window] : windows) {
        if (window && window != host)
            delete window.data();
    }
    delete host;
}
