// The process's start-up around the main program, and its fatal paths.
#pragma once

#include <functional>

namespace app {

using Step = std::function<void()>;

// The desktop file's name without ".desktop": Wayland's app_id and the AppStream id.
extern const char* const kDesktopFileName;

// Runs the process and returns its exit code. Under an address-space limit (RLIMIT_AS) malloc
// keeps one arena for all threads. Closed standard descriptors are first opened on
// /dev/null and the ending signals installed (rt::InstallEndingSignals: from then on SIGTERM,
// SIGHUP and SIGINT end the process with 0, whatever Qt is doing); of argc and argv only the
// program's name, argv[0], is passed on to Qt:
//   - too little memory for the window system's start (app::MemoryShortage), no display that Qt
//     can use, a window-system platform that Qt cannot load or start, or one without a screen:
//     one line on standard error that names the cause (the platform and why), 217; so too, at
//     any time until the end, a thread of Qt's that cannot start (ThreadStartWatch);
//   - the start-up, in order: the floating-point environment and the start-up show command,
//     the number settings, the application object with its title and icon, then
//     more_initialisation (tests use it; the program has none). If one fails, what was set up is
//     torn down in reverse and the initialisation failure box ends the process with 217;
//   - main_program; an error that escapes it shows the "Application Error" box, then the
//     shutdown, 1;
//   - otherwise the shutdown (the forms before the application object), 0.
int Start(int argc, char** argv, const Step& main_program, const Step& more_initialisation = {});

}  // namespace app
