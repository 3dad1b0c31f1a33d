#include "runtime/ExecutableName.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace rt {

std::string ExecutablePath() {
  // readlink does not say whether it truncated, so grow the buffer until the path fits.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

ModuleAddress ModuleOf(const void* address) {
  const auto value = reinterpret_cast<std::uintptr_t>(address);
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
    return {FileNameOf(ExecutablePath()), value};
  // For the executable itself the loader reports the name it was started by (argv[0]), which
  // may be a relative path or a link; the kernel's path is the file actually running.
  Dl_info self{};
  const bool in_executable = dladdr(reinterpret_cast<const void*>(&ExecutablePath), &self) != 0 &&
                             self.dli_fbase == info.dli_fbase;
  std::string name = in_executable || info.dli_fname == nullptr || *info.dli_fname == '\0'
                         ? FileNameOf(ExecutablePath())
                         : FileNameOf(info.dli_fname);
  return {std::move(name), value - reinterpret_cast<std::uintptr_t>(info.dli_fbase)};
}

}  // namespace rt
