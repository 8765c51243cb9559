// Start-up and shut-down: the application object, the main window, the hidden
// history window and the message loop.
#pragma once

namespace tscsim {

// Runs the program until the main window is closed; returns the exit code, 0.
int RunApplication(int argc, char** argv);

}  // namespace tscsim
