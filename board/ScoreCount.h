#pragma once

#include <QString>

// A score board counter is its caption: each win reads it as a double, adds one and
// writes the sum back as text, so no whole-number width limits the count.

// The shortest decimal text of a count; a whole number as its digits alone.
QString CountText(double count);

// The caption of a counter after one more win.
QString CountAfterWin(const QString& caption);
