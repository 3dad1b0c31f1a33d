// GNOME's Formats region, the locale its settings panel chooses for numbers and dates: GSettings
// org.gnome.system.locale region, and the notice of its change.
#pragma once

#include <functional>
#include <string>

typedef struct _GSettings GSettings;

namespace desktop {

class GnomeRegion {
 public:
  // Watches the key when its schema is installed; without it (or without GSettings' backend)
  // there is nothing to watch and Value stays empty. on_change runs from the GLib main context
  // that was the thread's default at construction: with Qt's GLib event loop, between two events
  // on this thread.
  explicit GnomeRegion(std::function<void()> on_change);
  ~GnomeRegion();
  GnomeRegion(const GnomeRegion&) = delete;
  GnomeRegion& operator=(const GnomeRegion&) = delete;

  // The region, "de_DE.UTF-8"; empty when unset or not watched.
  std::string Value() const;

 private:
  static void OnChanged(GSettings* settings, const char* key, void* self);

  std::function<void()> on_change_;
  GSettings* settings_ = nullptr;
};

}  // namespace desktop
