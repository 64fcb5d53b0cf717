#pragma once

class Clock;
class RandomSource;
class Sound;
class Messages;
class CaptionSource;
class Shell;
class Registry;
class Pictures;
class Session;

// The services of the operating system that the windows use. The program installs the
// desktop ones at start-up; a test installs fakes for the time of its fixture.
struct PlatformServices {
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    Sound* sound = nullptr;
    Messages* messages = nullptr;
    const CaptionSource* caption = nullptr;
    Shell* shell = nullptr;
    Registry* registry = nullptr;
    Pictures* pictures = nullptr;
    Session* session = nullptr;
};

namespace Platform {
const PlatformServices& services();
// Returns the services that were installed before.
PlatformServices install(const PlatformServices& services);

inline Clock& clock() {
    return *services().clock;
}
inline RandomSource& random() {
    return *services().random;
}
inline Sound& sound() {
    return *services().sound;
}
inline Messages& messages() {
    return *services().messages;
}
inline const CaptionSource& caption() {
    return *services().caption;
}
inline Shell& shell() {
    return *services().shell;
}
inline Registry& registry() {
    return *services().registry;
}
inline Pictures& pictures() {
    return *services().pictures;
}
inline Session& session() {
    return *services().session;
}
} // namespace Platform
