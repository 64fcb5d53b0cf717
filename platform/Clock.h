#pragma once

#include <QString>

class Clock {
public:
    virtual ~Clock() = default;
    // The time of day as eight characters "HH:MM:SS" on a 24-hour clock, whatever the locale.
    virtual QString timeOfDay() = 0;
};
