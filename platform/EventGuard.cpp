#include "platform/EventGuard.h"

namespace EventGuard {

void reportAndEnd(const QString& message) {
    // A failure inside the message box itself must still end the program.
    try {
        Platform::messages().show(message);
    } catch (...) {
    }
    Platform::session().endAtOnce(kFailureStatus);
}

} // namespace EventGuard
