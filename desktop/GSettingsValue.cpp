#include "desktop/GSettingsValue.h"

#include <QVariantList>
#include <system_error>
#include <thread>
#include <vector>

#include "desktop/GSettingsDconf.h"
#include "desktop/GioLibrary.h"

namespace desktop {

namespace {

QVariant FromGVariant(GVariant* value) {
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
    return QString::fromUtf8(g_variant_get_string(value, nullptr));
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
    return static_cast<bool>(g_variant_get_boolean(value));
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

// GSettings starts threads of GLib's (its worker, dconf's, GDBus's), and GLib ends the process
// when it cannot start one, as under a tight limit on the address space. So the first use
// starts as many threads of its own first, and GSettings is not used where they cannot start.
// Once GSettings has run, its threads are there for good.
bool GLibThreadsCanStart() {
  static bool started = false;
  if (started) return true;
  constexpr int kGLibThreads = 3;
  std::vector<std::thread> threads;
  try {
    for (int i = 0; i < kGLibThreads; ++i) threads.emplace_back([] {});
  } catch (const std::system_error&) {
  }
  const bool all = threads.size() == kGLibThreads;
  for (std::thread& t : threads) t.join();
  started = all;
  return all;
}

}  // namespace

GSettings* NewGSettingsWithKey(const char* schema, const char* key) {
  const GioLibrary* gio = GioLibrary::Get();
  if (!gio || !GLibThreadsCanStart()) return nullptr;
  GSettingsSchemaSource* source = gio->schema_source_get_default();
  if (!source) return nullptr;
  GSettingsSchema* found = gio->schema_source_lookup(source, schema, TRUE);
  if (!found) return nullptr;
  GSettings* settings =
      gio->schema_has_key(found, key) ? gio->settings_new_full(found, nullptr, nullptr) : nullptr;
  gio->schema_unref(found);
  return settings;
}

QVariant GSettingsValue(const char* schema, const char* key) {
  if (GSettingsUsesDconf()) {
    const std::optional<GSettingsSchemaKey> found = FindGSettingsKey(schema, key);
    return found ? DconfValue(*found) : QVariant();
  }
  GSettings* settings = NewGSettingsWithKey(schema, key);
  if (!settings) return {};
  const GioLibrary* gio = GioLibrary::Get();
  GVariant* value = gio->settings_get_value(settings, key);
  const QVariant result = FromGVariant(value);
  g_variant_unref(value);
  gio->object_unref(settings);
  return result;
}

}  // namespace desktop
