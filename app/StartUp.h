#pragma once

// The program's start-up, from an application object that already exists.
namespace StartUp {

// Creates the agreement window and runs its load handler, which either shows it or opens the
// main frame. A failure on the way shows the standard message and ends the program.
void openFirstWindow();

// The whole program: sets up the application's fonts and the desktop services, opens the first
// window and runs until a handler ends the program. Returns the exit status.
int run();

} // namespace StartUp
