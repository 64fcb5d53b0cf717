#pragma once

class Session {
public:
    virtual ~Session() = default;
    // Ends the program at once: every window disappears and no window's closing steps run.
    // The caller returns straight after; no further handler is entered.
    virtual void endAtOnce(int exitStatus) = 0;
    virtual bool hasEnded() const = 0;
};
