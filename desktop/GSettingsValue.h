// A user setting of the desktop from GSettings (GNOME's dconf, or whatever backend GLib finds),
// read where it is kept: no D-Bus call.
#pragma once

#include <QVariant>

typedef struct _GSettings GSettings;

namespace desktop {

// A new GSettings for schema when that schema is installed and has key, else nullptr:
// g_settings_new would abort the process for a schema that is not installed, and GLib for a
// thread it cannot start (so nullptr, too, where no more threads can start). The caller owns the
// reference (g_object_unref).
GSettings* NewGSettingsWithKey(const char* schema, const char* key);

// The value of key in schema: a string as a QString, an array or a tuple as a QVariantList of
// its items, a boolean as a bool; an invalid QVariant when the schema or the key is not
// installed. org.gnome.desktop.input-sources sources [('xkb', 'us'), ('ibus', 'libzhuyin')]
// gives {{"xkb", "us"}, {"ibus", "libzhuyin"}}.
QVariant GSettingsValue(const char* schema, const char* key);

}  // namespace desktop
