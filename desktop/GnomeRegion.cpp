/*
 * Watches the region key through a GSettings object from NewGSettingsWithKey, which stays null
 * when there is nothing to watch; every method checks for that. The changed signal carries this as
 * its data, so OnChanged can reach on_change_, and the destructor disconnects by that same data
 * before dropping the reference.
 */
#include "desktop/GnomeRegion.h"

#include <gio/gio.h>

#include <utility>

#include "desktop/GSettingsValue.h"

namespace desktop {

namespace {

constexpr const char* kSchema = "org.gnome.system.locale";
constexpr const char* kKey = "region";

}  // namespace

GnomeRegion::GnomeRegion(std::function<void()> on_change) : on_change_(std::move(on_change)) {
  settings_ = NewGSettingsWithKey(kSchema, kKey);
  if (settings_ == nullptr) return;
  // The "::region" detail limits the signal to this one key; the raw this is the reason the class
  // cannot be copied.
  g_signal_connect(settings_, "changed::region", G_CALLBACK(&GnomeRegion::OnChanged), this);
  // GSettings reports a key's changes only once it has been read.
  g_free(g_settings_get_string(settings_, kKey));
}

GnomeRegion::~GnomeRegion() {
  if (settings_ == nullptr) return;
  // Disconnecting first keeps a notice from reaching a destroyed object if something else still
  // holds the settings.
  g_signal_handlers_disconnect_by_data(settings_, this);
  g_object_unref(settings_);
}

std::string GnomeRegion::Value() const {
  if (settings_ == nullptr) return {};
  gchar* value = g_settings_get_string(settings_, kKey);
  // A null string from GSettings reads as empty.
  std::string region = value ? value : "";
  g_free(value);
  return region;
}

void GnomeRegion::OnChanged(GSettings*, const char*, void* self) {
  auto* region = static_cast<GnomeRegion*>(self);
  if (region->on_change_) region->on_change_();
}

}  // namespace desktop
