#pragma once

// Whether an X server answers on a display, checked before the toolkit opens it: the toolkit
// aborts the program when it cannot.
namespace X11Display {

// True when a server answers on the named display with the screen that the name asks for;
// also true where the program is built without the means to tell.
bool answers(const char* name);

} // namespace X11Display
