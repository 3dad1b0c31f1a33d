#include "app/MemoryShortage.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cstddef>

namespace app {
namespace {

// What the window system's start and the first window map besides a thread's stack: the X11 or the
// Wayland platform plugin with the libraries it brings in, the keymap, the first buffers. Below
// this plus a stack, Qt's start fails in ways it does not report as a want of memory, or hangs (a
// failed X connection waits for its event thread for good).
constexpr std::size_t kPlatformBytes = std::size_t{32} << 20;

// Whether the kernel grants bytes of private, writable address space (what a library's
// segments, a thread's stack or a malloc arena takes), given back at once.
bool CanMap(std::size_t bytes) {
  void* probe = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return false;
  munmap(probe, bytes);
  return true;
}

std::size_t ThreadStackBytes() {
  pthread_attr_t attributes;
  std::size_t bytes = 0;
  if (pthread_getattr_default_np(&attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &bytes);
    pthread_attr_destroy(&attributes);
  }
  return bytes;
}

std::string KiB(std::size_t bytes) { return std::to_string(bytes / 1024) + " kB"; }

}  // namespace

std::string MemoryShortage() {
  const std::size_t stack = ThreadStackBytes();
  if (CanMap(kPlatformBytes + stack)) return {};
  std::string line = "not enough memory to start the window system";
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    line += " (the address space is limited to " + KiB(limit.rlim_cur);
    if (stack > kPlatformBytes && CanMap(kPlatformBytes))
      line += ", too little for a thread's stack of " + KiB(stack);
    line += ")";
  }
  return line;
}

}  // namespace app
