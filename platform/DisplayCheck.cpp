#include "platform/DisplayCheck.h"

#include "platform/X11Display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr std::string_view kNoDisplay =
    "gleanery-hunt: no display found; start it on a desktop, or under a virtual one such as "
    "Xvfb (xvfb-run ./gleanery-hunt).\n";
constexpr std::string_view kRunningDesktop =
    "; start it on a running desktop, or under a virtual one such as Xvfb (xvfb-run "
    "./gleanery-hunt).\n";
// The toolkit's platform for X11, the one that a DISPLAY is for.
constexpr std::string_view kX11Platform = "xcb";

// An environment variable that is set and not empty; nullptr otherwise.
const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Control characters and backslashes escaped, so that the message stays on one line and
// reads back unambiguously.
std::string escaped(std::string_view name) {
    std::string text;
    for (const char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '\\') {
            text += "\\\\";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\t') {
            text += "\\t";
        } else if (code < 0x20 || code == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", code);
            text += hex;
        } else {
            text += c;
        }
    }
    return text;
}

// The platform that QT_QPA_PLATFORM names, without its options; empty when none is named.
std::string_view namedPlatform() {
    const char* platform = variable("QT_QPA_PLATFORM");
    if (!platform)
        return {};
    const std::string_view named(platform);
    return named.substr(0, named.find(':'));
}

// The line for displays that were named but cannot be used; the line for none when no
// name is given.
std::string displayLine(const char* wayland, const char* x11) {
    std::string names;
    for (const char* name : {wayland, x11}) {
        if (!name)
            continue;
        if (!names.empty())
            names += " or ";
        names += '"' + escaped(name) + '"';
    }
    if (names.empty())
        return std::string(kNoDisplay);
    return "gleanery-hunt: cannot open display " + names + std::string(kRunningDesktop);
}

// Whether QT_QPA_PLATFORM names a platform other than X11, which only the toolkit can try.
bool namesOtherPlatform() {
    const std::string_view platform = namedPlatform();
    return !platform.empty() && platform != kX11Platform;
}

// The toolkit tries a Wayland display first when one is named and no platform is; with a
// platform named, DISPLAY is the X11 platform's alone.
const char* waylandToTry() {
    return namedPlatform().empty() ? variable("WAYLAND_DISPLAY") : nullptr;
}

// A Wayland compositor listens on a socket of that name in the runtime folder, or at the
// name itself when it is a path.
bool waylandAnswers(const char* name) {
    std::string path = name;
    if (path.front() != '/') {
        const char* runtime = variable("XDG_RUNTIME_DIR");
        if (!runtime)
            return false;
        path = std::string(runtime) + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

// Why the toolkit could not start: the platform named, or else the displays it tried.
std::string startFailureLine() {
    if (namesOtherPlatform())
        return "gleanery-hunt: cannot start the display platform \"" +
               escaped(variable("QT_QPA_PLATFORM")) + '"' + std::string(kRunningDesktop);
    return displayLine(waylandToTry(), variable("DISPLAY"));
}

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

void holdOrStop(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The toolkit cannot go on from here; nothing else is left to run or clean up.
        std::fputs(startFailureLine().c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    held.push_back({type, QByteArray(context.category), text});
}

} // namespace

namespace DisplayCheck {

std::string problemBeforeStart() {
    if (namesOtherPlatform())
        return {};
    const char* wayland = waylandToTry();
    if (wayland && waylandAnswers(wayland))
        return {};
    const char* x11 = variable("DISPLAY");
    if (x11 && X11Display::answers(x11))
        return {};
    return displayLine(wayland, x11);
}

void beginStart() {
    previousHandler = qInstallMessageHandler(holdOrStop);
}

bool finishStart() {
    qInstallMessageHandler(previousHandler);
    if (!QGuiApplication::primaryScreen()) {
        held.clear();
        std::fputs(startFailureLine().c_str(), stderr);
        return false;
    }
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        if (previousHandler)
            previousHandler(message.type, context, message.text);
    }
    held.clear();
    return true;
}

} // namespace DisplayCheck
