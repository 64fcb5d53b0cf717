#pragma once

#include "platform/FormWindow.h"
#include "platform/FrameWindow.h"

#include <QPointer>

#include <map>
#include <type_traits>
#include <typeindex>

// Opens (loads) and closes (unloads) the program's windows by class, one instance each.
//
// Loading creates the window, runs its load handler and then shows it, unless the handler
// has closed it. Loading a window that is open does nothing at all: it is not shown again,
// not brought to the front and its load handler does not run. Unloading destroys the
// window and all state in its controls.
class Forms {
public:
    template <typename T> static T* find() { return static_cast<T*>(entry(typeid(T))); }

    // Returns the window, or nullptr when its load handler closed it.
    template <typename T> static T* load() {
        if (T* open = find<T>())
            return open;
        T* window = new T;
        enter(typeid(T), window);
        window->Form_Load();
        if (find<T>() != window)
            return nullptr;
        if constexpr (!std::is_base_of_v<FrameWindow, T>)
            show(window);
        return window;
    }

    template <typename T> static void unload() { unload(typeid(T)); }

    // The frame that hosts the child windows, while it is open.
    static FrameWindow* frame();

    // Destroys every open window at once, frame last.
    static void unloadAll();

private:
    static QWidget* entry(std::type_index type);
    static void enter(std::type_index type, QWidget* window);
    static void show(FormWindow* window);
    static void unload(std::type_index type);
    static std::map<std::type_index, QPointer<QWidget>>& open();
};
