/*
 * Reads locale settings from the environment and from Plasma's configuration file, and resolves
 * them into locale names. CurrentNumericLocaleSources gathers the inputs and DefaultNumericLocale
 * ranks them. The name given to UseNumericLocale is kept in one file-level string, and
 * UserDecimalSeparator loads it into a separate locale object on each call, so the process's
 * global locale is never changed.
 */
#include "runtime/UserLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <utility>

#include "runtime/KdeConfig.h"
#include "runtime/UserFolders.h"

namespace rt {

namespace {

// Empty: the process's environment, as at start.
std::string g_numeric_locale;

// Unset and empty both give "", so callers need only test empty().
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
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
  // Codeset and modifier are cut off first, so a "_" or "-" inside them is never taken as the
  // territory separator.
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
  // An empty name makes newlocale take the category from the environment, which is what an empty
  // g_numeric_locale stands for. A fresh locale on each call lets a later UseNumericLocale take
  // effect at once.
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
    // "KDE" must be a whole entry, so "KDE-x" or "XKDE" do not match; an empty or unset variable
    // gives false.
    if (rest.substr(0, colon) == "KDE") return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

std::string PlasmaLocalercPath() {
  const std::string config = UserConfigFolder();
  // Without a configuration folder the path stays empty rather than becoming the root-level
  // "/plasma-localerc".
  return config.empty() ? config : config + "/plasma-localerc";
}

PlasmaFormats PlasmaFormatsFromText(std::string_view text) {
  return {KdeConfigEntry(text, "Formats", "LC_NUMERIC"), KdeConfigEntry(text, "Formats", "LANG")};
}

PlasmaFormats ReadPlasmaFormats(const std::string& path) {
  return PlasmaFormatsFromText(ReadKdeConfigFile(path));
}

}  // namespace rt
