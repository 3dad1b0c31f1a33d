// Where the running program lives: its executable's whole path, and the module that holds a
// code address (for the main program's error box).
#pragma once

#include <cstdint>
#include <string>

namespace rt {

// The whole path of the running executable, as the kernel reports it (/proc/self/exe); no
// length limit. Empty when it cannot be read.
std::string ExecutablePath();

// The part of a path after its last "/".
std::string FileNameOf(const std::string& path);

struct ModuleAddress {
  std::string file_name;  // the module's file name, without its folder
  std::uintptr_t offset;  // the address less the module's load address
};

// The module whose memory holds address: the executable itself or a shared library. For an
// address in no module (or null) the executable's name and the address itself.
ModuleAddress ModuleOf(const void* address);

}  // namespace rt
