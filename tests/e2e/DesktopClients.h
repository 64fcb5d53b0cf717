#pragma once

#include <QRect>
#include <QString>

#include <array>
#include <atomic>
#include <thread>

// X clients that a test runs beside the program on its display, each on a connection of its
// own, for the parts of a desktop that the test must control.

// A panel: a dock window along one edge of the screen that keeps the strip it covers from
// other windows, as a desktop's task bar does. The window manager then leaves it out of the
// screen's work area.
class Panel {
public:
    enum class Edge { Left, Right, Top, Bottom };

    // A panel `thickness` pixels thick along the whole `edge` of a screen of `screen` size.
    Panel(const QString& displayName, QSize screen, Edge edge, int thickness);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    bool shown() const { return m_connection && m_window; }

private:
    void* m_connection = nullptr;
    unsigned long m_window = 0;
};

// A window manager that does nothing but answer a window's request for the frame it will
// get (_NET_REQUEST_FRAME_EXTENTS), always with the same margins, whatever they are. It
// draws no frame and leaves every window where the window puts itself.
class FrameAnswerer {
public:
    // Left, right, top, bottom, as the manager writes them: 32-bit numbers without a sign.
    using Sides = std::array<quint32, 4>;

    FrameAnswerer(const QString& displayName, Sides sides);
    ~FrameAnswerer();
    FrameAnswerer(const FrameAnswerer&) = delete;
    FrameAnswerer& operator=(const FrameAnswerer&) = delete;

    bool running() const { return m_thread.joinable(); }
    // How many requests it has answered so far.
    int answered() const { return m_answered; }

private:
    void answer();

    void* m_connection = nullptr;
    Sides m_sides;
    std::atomic<int> m_answered{0};
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};
