#include "desktop/GSettingsWatch.h"

#include <utility>

#include "desktop/GSettingsValue.h"
#include "desktop/GioLibrary.h"

namespace desktop {

GSettingsWatch::GSettingsWatch(const char* schema, const char* key, std::function<void()> on_change)
    : key_(key), on_change_(std::move(on_change)) {
  settings_ = NewGSettingsWithKey(schema, key);
  if (settings_ == nullptr) return;
  const GioLibrary* gio = GioLibrary::Get();
  const std::string signal = "changed::" + key_;
  gio->signal_connect_data(settings_, signal.c_str(), G_CALLBACK(&GSettingsWatch::OnChanged), this,
                           nullptr, GConnectFlags{});
  // GSettings reports a key's changes only once it has been read.
  g_variant_unref(gio->settings_get_value(settings_, key));
}

GSettingsWatch::~GSettingsWatch() {
  if (settings_ == nullptr) return;
  const GioLibrary* gio = GioLibrary::Get();
  gio->signal_handlers_disconnect_matched(settings_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                          this);
  gio->object_unref(settings_);
}

std::string GSettingsWatch::Value() const {
  if (settings_ == nullptr) return {};
  GVariant* value = GioLibrary::Get()->settings_get_value(settings_, key_.c_str());
  std::string text;
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
    text = g_variant_get_string(value, nullptr);
  g_variant_unref(value);
  return text;
}

void GSettingsWatch::OnChanged(GSettings*, const char*, void* self) {
  auto* watch = static_cast<GSettingsWatch*>(self);
  if (watch->on_change_) watch->on_change_();
}

}  // namespace desktop
