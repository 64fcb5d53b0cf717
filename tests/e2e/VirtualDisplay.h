#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A private X display for one test: a virtual X server on a free display number, its own
// runtime folder and, where a behaviour needs one, a window manager. Everything it started
// stops when it goes, also when the test fails half-way.
class VirtualDisplay {
public:
    enum class WindowManager { None, Openbox };
    static constexpr QSize kScreenSize{1280, 1024};

    explicit VirtualDisplay(WindowManager windowManager, QSize screenSize = kScreenSize);
    ~VirtualDisplay();

    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Empty once the display (and its window manager) answers; otherwise what went wrong.
    QString failure() const { return m_failure; }

    // The tools a display needs that this machine lacks, by name.
    static QStringList missingTools(WindowManager windowManager);
    // A display name on which no X server answers, such as one left behind by an ended
    // session; empty if none is found.
    static QString nameWithNoServer();

    // The environment for a program on this display: the caller's, with this display, this
    // runtime folder and no platform override.
    QProcessEnvironment environment() const;

    // Windows mapped on screen whose name matches the regular expression.
    QList<quint64> visibleWindows(const QString& namePattern) const;
    // Every window with such a name, mapped or not.
    QList<quint64> anyWindows(const QString& namePattern) const;
    QString windowName(quint64 window) const;
    // The window's inside on the screen, without the window manager's decoration.
    QRect windowGeometry(quint64 window) const;
    // The whole window on the screen, with the frame that the window manager put around it.
    QRect frameGeometry(quint64 window) const;
    // The screen's area for windows, as the window manager gives it (the whole screen when
    // there is none).
    QRect workArea() const;
    // The window that has the keyboard focus; 0 if none.
    quint64 focusedWindow() const;
    // Asks the window manager to close the window, as its close button does.
    bool closeByWindowManager(quint64 window) const;

    // Real input through the X server.
    void movePointer(QPoint to) const;
    void pressButton() const;
    void releaseButton() const;
    void click(QPoint at) const;
    void pressKeys(const QString& keys) const;
    // Press over `from`, move there in small steps as a hand does, release over `to`.
    void drag(QPoint from, QPoint to) const;

    // What the screen shows in that rectangle.
    QImage grab(const QRect& area) const;
    // The text of the X primary selection (what the user last selected), empty if none.
    QString primarySelection() const;
    // How many times a program on the display has rung the bell so far.
    int bellsRung() const;

private:
    bool startServer();
    bool startWindowManager();
    bool runTool(const QString& tool, const QStringList& arguments, QByteArray* output) const;

    QString m_failure;
    QSize m_screenSize;
    QString m_name;
    QTemporaryDir m_runtime;
    QTemporaryDir m_config;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    void* m_connection = nullptr;
    int m_keyboardEvents = -1;
    mutable int m_bells = 0;
};
