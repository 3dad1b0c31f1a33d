// A GSettings string key, watched: its value now, and a notice of each change. GNOME's Formats
// region (org.gnome.system.locale region) and its colour scheme and GTK theme
// (org.gnome.desktop.interface color-scheme, gtk-theme) are such keys.
#pragma once

#include <functional>
#include <memory>
#include <string>

typedef struct _GSettings GSettings;
class QObject;

namespace desktop {

class GSettingsWatch {
 public:
  // Watches key of schema when the schema is installed with the key; without it (or without
  // GSettings' backend) there is nothing to watch and Value stays empty. on_change runs on the
  // constructing thread, between two of its events. With dconf (GSettingsUsesDconf) the notice
  // is the Notify signal of dconf's writer on the session bus, taken from the writer's owner
  // alone; the watch never waits on the bus. Otherwise it is GIO's, from the GLib main context
  // that was the thread's default at construction (Qt's GLib event loop runs it).
  GSettingsWatch(const char* schema, const char* key, std::function<void()> on_change);
  ~GSettingsWatch();
  GSettingsWatch(const GSettingsWatch&) = delete;
  GSettingsWatch& operator=(const GSettingsWatch&) = delete;

  // The key's value ("de_DE.UTF-8", "prefer-dark" for an enumeration's); empty when unset or not
  // watched.
  std::string Value() const;

 private:
  static void OnChanged(GSettings* settings, const char* key, void* self);

  std::string key_;
  std::function<void()> on_change_;
  GSettings* settings_ = nullptr;
  std::unique_ptr<QObject> dconf_;  // the dconf watch, where GSettings uses dconf
};

}  // namespace desktop
