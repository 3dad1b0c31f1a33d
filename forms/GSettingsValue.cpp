/*
 * Reads one GSettings key and turns its GVariant into a QVariant. NewGSettingsWithKey first checks
 * that the schema and the key are installed, so a missing one yields null instead of reaching the
 * GSettings calls. GSettingsValue then fetches the value, converts it recursively with
 * FromGVariant, and drops each GLib reference it took.
 */
#include "forms/GSettingsValue.h"

#include <QVariantList>

// GIO names a structure field "signals", which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>

namespace forms {

namespace {

QVariant FromGVariant(GVariant* value) {
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
    return QString::fromUtf8(g_variant_get_string(value, nullptr));
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
    return static_cast<bool>(g_variant_get_boolean(value));
  // Arrays, tuples and other containers become lists, each child converted in turn. Any other type
  // gives an invalid QVariant.
  if (g_variant_is_container(value)) {
    QVariantList items;
    const gsize n = g_variant_n_children(value);
    for (gsize i = 0; i < n; ++i) {
      GVariant* child = g_variant_get_child_value(value, i);
      items.append(FromGVariant(child));
      g_variant_unref(child);
    }
    return items;
  }
  return {};
}

}  // namespace

GSettings* NewGSettingsWithKey(const char* schema, const char* key) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return nullptr;
  // TRUE searches parent sources too. The schema reference is released whether or not the key
  // exists.
  GSettingsSchema* found = g_settings_schema_source_lookup(source, schema, TRUE);
  if (!found) return nullptr;
  GSettings* settings = g_settings_schema_has_key(found, key)
                            ? g_settings_new_full(found, nullptr, nullptr)
                            : nullptr;
  g_settings_schema_unref(found);
  return settings;
}

QVariant GSettingsValue(const char* schema, const char* key) {
  GSettings* settings = NewGSettingsWithKey(schema, key);
  if (!settings) return {};
  GVariant* value = g_settings_get_value(settings, key);
  const QVariant result = FromGVariant(value);
  g_variant_unref(value);
  g_object_unref(settings);
  return result;
}

}  // namespace forms
