// Whether a start that failed did so for want of memory. Qt reports such a failure as something
// else (a platform plugin that "could not be initialized", a thread that could not be created,
// an X server that does not answer), so the program asks the kernel itself before it blames the
// window system.
#pragma once

#include <string>

namespace app {

// Empty when the process can still map what the window system's start takes: some 32 MB and a
// thread's stack (RLIMIT_STACK, glibc's default for a new thread). Otherwise why not, for
// standard error, e.g. "not enough memory to start the window system (the address space is
// limited to 100000 kB)". Maps nothing lasting and touches no page.
std::string MemoryShortage();

}  // namespace app
