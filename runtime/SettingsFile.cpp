#include "runtime/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace rt {

std::string ReadSettingsFile(const std::string& path, long limit) {
  if (path.empty() || limit < 0) return {};
  // Without blocking: a FIFO in the file's place would wait for a writer for good.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  std::string text;
  struct stat info {};
  // Only a regular file within the limit: a device such as /dev/zero never ends, and a folder
  // cannot be read.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= limit) {
    const std::size_t most = static_cast<std::size_t>(limit);
    // One byte past the size fstat gave tells a file that grew since; it may grow to the limit.
    text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
      if (got == text.size()) {
        if (text.size() > most) break;
        text.resize(std::min(text.size() * 2, most + 1));
      }
      const ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got > most ? 0 : got);
  }
  close(fd);
  return text;
}

}  // namespace rt
