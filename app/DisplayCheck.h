// Whether the program can reach a display before Qt tries: Qt aborts when it cannot, and the
// program must end with a clear message instead.
#pragma once

#include <string>

namespace app {

// Empty when a window system that Qt will use can be reached; otherwise what is wrong, for
// standard error. When QT_QPA_PLATFORM is unset and only a Wayland compositor answers, it is
// set to "wayland", since Qt would otherwise try X11 alone.
std::string DisplayProblem();

}  // namespace app
