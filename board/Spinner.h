#pragma once

#include <QString>

// The arithmetic of one spin of the spinner.

// How many values one spin draws: the seconds of the time text ("HH:MM:SS") plus one.
int SpinDrawCount(const QString& timeOfDay);

// The number that a draw u from [0, 1) gives: the whole part of 13 u, formed in double
// precision and kept in single precision, so 0 to 12.
float SpinValue(float u);

// The spinner display's text of a spin value: its plain digits.
QString SpinCaption(float value);
