#pragma once

#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/RuntimeError.h"
#include "platform/Session.h"

#include <utility>

// Every event handler is entered through here. A RuntimeError raised on its way shows the
// standard error message and ends the program with a failure status, so no exception ever
// crosses the toolkit's signal or event code. Once the program has ended, no handler runs.
namespace EventGuard {

inline constexpr int kFailureStatus = 1;

void reportAndEnd(const QString& message);

template <typename Handler> void run(Handler&& handler) noexcept {
    if (Platform::session().hasEnded())
        return;
    try {
        std::forward<Handler>(handler)();
    } catch (const RuntimeError& error) {
        reportAndEnd(error.message());
    } catch (const std::exception& error) {
        reportAndEnd(QString::fromUtf8(error.what()));
    } catch (...) {
        reportAndEnd(QStringLiteral("Unexpected error"));
    }
}

} // namespace EventGuard
