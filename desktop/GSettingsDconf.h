// GSettings' lookup as GLib does it with its default backend, dconf, read from the files
// themselves (GvdbTable, GVariantData): neither GIO nor GObject is mapped for it.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <string>

namespace desktop {

class GVariantData;

// Whether GLib's GSettings would use dconf here: GSETTINGS_BACKEND unset, empty or "dconf", and
// dconf's GIO module (libdconfsettings.so) in GIO's module folder (GIO_MODULE_DIR where set) or
// in one of GIO_EXTRA_MODULES. Where not, GIO itself answers (GioLibrary), so that the values
// are GLib's whatever backend it picks. Decided once per process, as GLib does.
bool GSettingsUsesDconf();

// A key of an installed schema as glib-compile-schemas compiled it.
struct GSettingsSchemaKey {
  std::string dconf_key;  // the schema's path and the key's name: "/org/gnome/system/locale/region"
  std::string type;       // its default's type: "s", "a(ss)"
  QVariant default_value;
  // Where the schema limits the key's strings (an enumeration's nicks, choices, flags): GLib's
  // string info map of them and their aliases, as compiled. Empty for no limit.
  std::string choices;
};

// The key of schema in the first schema folder whose gschemas.compiled has the schema: each
// folder of GSETTINGS_SCHEMA_DIR (":"-separated) in order, then $XDG_DATA_HOME (else
// ~/.local/share), then each of $XDG_DATA_DIRS (else /usr/local/share and /usr/share), each
// with /glib-2.0/schemas. None when no folder has the schema, the schema has no such key or no
// path (a relocatable one), or the found entry is malformed.
std::optional<GSettingsSchemaKey> FindGSettingsKey(const char* schema, const char* key);

// What GSettings gives for key with dconf: the value in the first database of the dconf profile
// that has key, from the last that locks it (its list ".locks") on, where that value has key's
// type and, where the schema limits its strings, each of them is one of the choices or an alias
// of one (given as that one); else the default. The profile: $DCONF_PROFILE (a path, or a name in
// /etc/dconf/profile), else $XDG_RUNTIME_DIR/dconf/profile, else /etc/dconf/profile/user, else the
// user's database alone. Its lines: user-db:NAME ($XDG_CONFIG_HOME/dconf/NAME), system-db:NAME
// (/etc/dconf/db/NAME), file-db:PATH. A database that is missing, truncated or corrupt has no
// values. Example: profile "user-db:user\nsystem-db:site", site holds region 'de_DE.UTF-8' and
// locks it, the user's database holds 'en_US.UTF-8': the value is "de_DE.UTF-8".
QVariant DconfValue(const GSettingsSchemaKey& key);

// The object path whose signal Notify dconf's writer (ca.desrt.dconf on the session bus) sends
// after each change to the profile's first database: "/ca/desrt/dconf/Writer/user" for
// user-db:user, as without a profile.
QString DconfWriterPath();

// value as GSettingsValue gives it: a string as a QString, a boolean as a bool, an array, a
// tuple, a dictionary entry or a variant as a QVariantList of its items; an invalid QVariant
// for anything else or malformed data.
QVariant ToQVariant(const GVariantData& value);

}  // namespace desktop
