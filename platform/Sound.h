/*
 * An interface the program calls through to sound one beep.
 */
#pragma once

class Sound {
public:
    virtual ~Sound() = default;
    virtual void beep() = 0;
};
