// The user's locale: the regional number settings and the language of messages. At start the
// number settings are the process's own, as the C library resolves them from the environment
// (LC_ALL, LC_NUMERIC, LANG); after a change of the desktop's settings they are the user's
// default, what the next log-in would give. Never touches the process's global locale.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// The user's locale for messages as the C library resolves it: LC_ALL, else LC_MESSAGES, else
// LANG, the first that is set and not empty; empty when none is.
std::string UserMessagesLocale();

// The parts of a locale name as language[_territory][.codeset][@modifier], "-" taken for "_":
// the language in lower case and the territory in upper case, codeset and modifier dropped.
// "zh_TW.UTF-8" gives {"zh", "TW"}, "ca@valencia" {"ca", ""}, "ZH-hk" {"zh", "HK"}.
struct LocaleParts {
  std::string language;
  std::string territory;
};
LocaleParts ParseLocaleName(std::string_view name);

// The decimal separator of the numeric locale in use (the process's environment until
// UseNumericLocale names another), as bytes; empty when the locale cannot be loaded.
std::string UserDecimalSeparator();

// From now on UserDecimalSeparator reads the locale of this name ("de_DE.UTF-8"); an empty
// name goes back to the process's environment.
void UseNumericLocale(std::string name);

// Plasma's formats: [Formats] LC_NUMERIC and LANG of its plasma-localerc, empty when unset.
struct PlasmaFormats {
  std::string lc_numeric;
  std::string lang;
};

// Where the user's default numeric locale can come from, lowest precedence last.
struct NumericLocaleSources {
  std::string lc_all;        // the environment's LC_ALL
  bool kde = false;          // XDG_CURRENT_DESKTOP names KDE
  std::string gnome_region;  // GSettings org.gnome.system.locale region
  PlasmaFormats plasma;
  std::string lc_numeric;  // the environment's LC_NUMERIC
  std::string lang;        // the environment's LANG
};

// The first of these that is not empty: LC_ALL; the desktop's own setting, which on KDE is
// Plasma's LC_NUMERIC, then its LANG, and elsewhere GNOME's region; LC_NUMERIC; LANG. Empty when
// all are. Each desktop applies only its own setting at log-in, so KDE never reads GNOME's
// region and the others never read Plasma's file.
// Example: {lc_all "", kde false, gnome_region "de_DE.UTF-8", lang "C"} gives "de_DE.UTF-8".
std::string DefaultNumericLocale(const NumericLocaleSources& sources);

// The sources from the environment, with the desktop's settings given: the caller reads GNOME's
// region from GSettings and keeps Plasma's formats as last read from its file. Only the one of
// the desktop in use (DesktopIsKde) is kept.
NumericLocaleSources CurrentNumericLocaleSources(std::string gnome_region, PlasmaFormats plasma);

// True when the colon-separated list XDG_CURRENT_DESKTOP holds "KDE" ("KDE", "ubuntu:KDE").
bool DesktopIsKde();

// plasma-localerc in the user's configuration folder (rt::UserConfigFolder); empty without one.
std::string PlasmaLocalercPath();

// The [Formats] group of a KDE configuration text (rt::KdeConfigEntry); a missing key gives an
// empty string.
PlasmaFormats PlasmaFormatsFromText(std::string_view text);

// The formats of the file at path, as rt::ReadKdeConfigFile reads it: anything but a regular
// file of a sane size gives empty strings. Never blocks on the file and never throws.
PlasmaFormats ReadPlasmaFormats(const std::string& path);

}  // namespace rt
