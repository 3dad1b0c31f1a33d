#include "runtime/UserLocale.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "runtime/UserFolders.h"

namespace rt {

namespace {

// Empty: the process's environment, as at start.
std::string g_numeric_locale;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string UserDecimalSeparator() {
  locale_t loc = newlocale(LC_NUMERIC_MASK, g_numeric_locale.c_str(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return {};
  std::string separator;
  if (const char* radix = nl_langinfo_l(RADIXCHAR, loc)) separator = radix;
  freelocale(loc);
  return separator;
}

void UseNumericLocale(std::string name) { g_numeric_locale = std::move(name); }

std::string DefaultNumericLocale(const NumericLocaleSources& sources) {
  if (!sources.lc_all.empty()) return sources.lc_all;
  if (sources.kde) {
    if (!sources.plasma.lc_numeric.empty()) return sources.plasma.lc_numeric;
    if (!sources.plasma.lang.empty()) return sources.plasma.lang;
  } else if (!sources.gnome_region.empty()) {
    return sources.gnome_region;
  }
  if (!sources.lc_numeric.empty()) return sources.lc_numeric;
  return sources.lang;
}

NumericLocaleSources CurrentNumericLocaleSources(std::string gnome_region, PlasmaFormats plasma) {
  NumericLocaleSources sources;
  sources.lc_all = Environment("LC_ALL");
  sources.kde = DesktopIsKde();
  if (sources.kde) {
    sources.plasma = std::move(plasma);
  } else {
    sources.gnome_region = std::move(gnome_region);
  }
  sources.lc_numeric = Environment("LC_NUMERIC");
  sources.lang = Environment("LANG");
  return sources;
}

bool DesktopIsKde() {
  const std::string desktops = Environment("XDG_CURRENT_DESKTOP");
  std::string_view rest = desktops;
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    if (rest.substr(0, colon) == "KDE") return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

std::string PlasmaLocalercPath() {
  const std::string config = UserConfigFolder();
  return config.empty() ? config : config + "/plasma-localerc";
}

PlasmaFormats PlasmaFormatsFromText(std::string_view text) {
  PlasmaFormats formats;
  bool in_formats = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      in_formats = line == "[Formats]";
      continue;
    }
    const auto equals = line.find('=');
    if (!in_formats || equals == std::string_view::npos) continue;
    std::string_view key = Trimmed(line.substr(0, equals));
    if (const auto flag = key.find("[$"); flag != std::string_view::npos && key.back() == ']')
      key = Trimmed(key.substr(0, flag));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (key == "LC_NUMERIC") formats.lc_numeric = value;
    if (key == "LANG") formats.lang = value;
  }
  return formats;
}

PlasmaFormats ReadPlasmaFormats(const std::string& path) {
  if (path.empty()) return {};
  // Without blocking: a FIFO in the file's place would wait for a writer for good.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  std::string text;
  struct stat info {};
  // Only a regular file of a configuration file's size: a device such as /dev/zero never ends,
  // and a folder cannot be read.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kPlasmaFileLimit) {
    // One byte past the limit tells a file that grew since fstat.
    text.resize(kPlasmaFileLimit + 1);
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got > kPlasmaFileLimit ? 0 : got);
  }
  close(fd);
  return PlasmaFormatsFromText(text);
}

}  // namespace rt
