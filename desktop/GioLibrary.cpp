/*
 * Opens libgio once and loads each function the struct lists into a static instance, so that
 * callers reach GIO and GObject through pointers instead of linking them. Get returns that
 * instance only when the library opened and every name resolved, and nullptr otherwise.
 */
#include "desktop/GioLibrary.h"

#include <dlfcn.h>

namespace desktop {

namespace {

// Stores dlsym's result, cast to the member's own pointer type, and reports whether the name was
// found.
template <class Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

const GioLibrary* GioLibrary::Get() {
  // The lambda runs once, on the first call; every later call returns its result, including
  // nullptr, so a failed open is never retried.
  static const GioLibrary* const gio = []() -> const GioLibrary* {
    // GObject comes with GIO, which needs it.
    void* library = dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static GioLibrary l;
    // The && chain stops at the first missing name; the partly filled struct is then never handed
    // out.
    const bool all =
        Resolve(library, "g_settings_schema_source_get_default", l.schema_source_get_default) &&
        Resolve(library, "g_settings_schema_source_lookup", l.schema_source_lookup) &&
        Resolve(library, "g_settings_schema_has_key", l.schema_has_key) &&
        Resolve(library, "g_settings_schema_unref", l.schema_unref) &&
        Resolve(library, "g_settings_new_full", l.settings_new_full) &&
        Resolve(library, "g_settings_get_value", l.settings_get_value) &&
        Resolve(library, "g_object_unref", l.object_unref) &&
        Resolve(library, "g_signal_connect_data", l.signal_connect_data) &&
        Resolve(library, "g_signal_handlers_disconnect_matched",
                l.signal_handlers_disconnect_matched);
    return all ? &l : nullptr;
  }();
  return gio;
}

}  // namespace desktop
