/*
 * Holds the installed services in one function-local static whose pointers all start null; install
 * replaces the set and returns the old one.
 */
#include "platform/Platform.h"

namespace {
PlatformServices& installed() {
    static PlatformServices current;
    return current;
}
} // namespace

namespace Platform {

const PlatformServices& services() {
    return installed();
}

PlatformServices install(const PlatformServices& services) {
    const PlatformServices previous = installed();
    installed() = services;
    return previous;
}

} // namespace Platform
