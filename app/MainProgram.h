// The program's own part of the shell.
#pragma once

namespace app {

// Initialise the application, create the main window Form1, run, shut down.
void MainProgram();

}  // namespace app
