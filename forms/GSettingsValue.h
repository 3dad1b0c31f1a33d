// A user setting of the desktop from GSettings (GNOME's dconf, or whatever backend GLib finds),
// read where it is kept: no D-Bus call.
#pragma once

#include <QVariant>

namespace forms {

// The value of key in schema: a string as a QString, an array or a tuple as a QVariantList of
// its items, a boolean as a bool; an invalid QVariant when the schema or the key is not
// installed. org.gnome.desktop.input-sources sources [('xkb', 'us'), ('ibus', 'libzhuyin')]
// gives {{"xkb", "us"}, {"ibus", "libzhuyin"}}.
QVariant GSettingsValue(const char* schema, const char* key);

}  // namespace forms
