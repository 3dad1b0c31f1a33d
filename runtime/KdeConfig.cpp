#include "runtime/KdeConfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rt {

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string ReadKdeConfigFile(const std::string& path) {
  if (path.empty()) return {};
  // Without blocking: a FIFO in the file's place would wait for a writer for good.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  std::string text;
  struct stat info {};
  // Only a regular file of a configuration file's size: a device such as /dev/zero never ends,
  // and a folder cannot be read.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kKdeConfigFileLimit) {
    // One byte past the limit tells a file that grew since fstat.
    text.resize(kKdeConfigFileLimit + 1);
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got > kKdeConfigFileLimit ? 0 : got);
  }
  close(fd);
  return text;
}

std::string KdeConfigEntry(std::string_view text, std::string_view group, std::string_view key) {
  std::string value;
  bool in_group = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      in_group = line.size() == group.size() + 2 && line.back() == ']' &&
                 line.substr(1, group.size()) == group;
      continue;
    }
    const auto equals = line.find('=');
    if (!in_group || equals == std::string_view::npos) continue;
    std::string_view name = Trimmed(line.substr(0, equals));
    if (const auto flag = name.find("[$"); flag != std::string_view::npos && name.back() == ']')
      name = Trimmed(name.substr(0, flag));
    if (name == key) value = Trimmed(line.substr(equals + 1));
  }
  return value;
}

}  // namespace rt
