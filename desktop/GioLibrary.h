// GIO and GObject, opened at their first use, as GSettings alone needs them: a start maps
// neither (Qt maps GLib itself). GLib's own functions (GVariant) are called directly.
#pragma once

// GIO names a structure field "signals", which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>

namespace desktop {

struct GioLibrary {
  decltype(&g_settings_schema_source_get_default) schema_source_get_default;
  decltype(&g_settings_schema_source_lookup) schema_source_lookup;
  decltype(&g_settings_schema_has_key) schema_has_key;
  decltype(&g_settings_schema_unref) schema_unref;
  decltype(&g_settings_new_full) settings_new_full;
  decltype(&g_settings_get_value) settings_get_value;
  decltype(&g_object_unref) object_unref;
  decltype(&g_signal_connect_data) signal_connect_data;
  decltype(&g_signal_handlers_disconnect_matched) signal_handlers_disconnect_matched;

  // The libraries' functions, opened on the first call; nullptr where libgio-2.0.so.0 cannot be
  // opened or lacks one of them. The libraries stay for the process's life.
  static const GioLibrary* Get();
};

}  // namespace desktop
