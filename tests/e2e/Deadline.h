#pragma once

// How long a test waits for what it expects to see. Generous: a shared machine can be ten
// times slower from one run to the next, and a condition that holds ends the wait at once.
namespace Deadline {

inline constexpr int kWaitMs = 30000;
// For a process asked to stop.
inline constexpr int kStopMs = 5000;

} // namespace Deadline
