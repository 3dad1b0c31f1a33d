#include "runtime/UserLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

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

std::string UserMessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = Environment(name);
    if (!value.empty()) return value;
  }
  return {};
}

LocaleParts ParseLocaleName(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  const auto separator = name.find_first_of("_-");
  LocaleParts parts{std::string(name.substr(0, separator)), {}};
  if (separator != std::string_view::npos) parts.territory = name.substr(separator + 1);
  for (char& c : parts.language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : parts.territory)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return parts;
}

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

NumericLocaleSources CurrentNumericLocaleSources(std::string gnome_region) {
  NumericLocaleSources sources;
  sources.lc_all = Environment("LC_ALL");
  sources.kde = DesktopIsKde();
  if (sources.kde) {
    sources.plasma = ReadPlasmaFormats(PlasmaLocalercPath());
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
  const std::string config = Environment("XDG_CONFIG_HOME");
  if (!config.empty() && config.front() == '/') return config + "/plasma-localerc";
  const std::string home = Environment("HOME");
  if (!home.empty()) return home + "/.config/plasma-localerc";
  return {};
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
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return PlasmaFormatsFromText(text);
}

}  // namespace rt
