#pragma once

#include <string>

// Whether the program can show its windows, told in the game's own one line on the error
// channel instead of the toolkit's abort. A display that is named but not there is found
// before the toolkit starts; a platform that the toolkit cannot start, while it starts.
namespace DisplayCheck {

// The line that says why no window can be shown, with its line ending; empty when the
// display that the toolkit is going to use answers, or is one that only the toolkit can try.
std::string problemBeforeStart();

// From here until finishStart(), the toolkit's messages are held back, and a fatal one ends
// the program with the game's line and exit status 1.
void beginStart();

// Once the application object exists: false, after printing the game's line, when the
// platform has started with no screen to show a window on; otherwise the held messages go
// out as the toolkit would have written them.
bool finishStart();

} // namespace DisplayCheck
