// GNOME's gtk_shell1 protocol, in a small module of its own (bmi-gtk-shell.so) that the program
// opens only on Wayland: its client code needs wayland-client, which Qt's Wayland platform loads
// there anyway, and which a start under X11 then never maps. The module knows nothing of Qt.
#pragma once

#include <stdint.h>

struct gtk_surface1;
struct wl_display;
struct wl_surface;

extern "C" {

// The module's one export, by this name; its version is checked before anything is called.
struct BmiGtkShell {
  uint32_t version;
  // Makes surface a modal dialog of its transient parent through gtk_shell1 on display, and
  // sends that before returning, so that it precedes the surface's next commit. gtk_shell1 is
  // looked up once per process, on a queue of the module's own (so none of Qt's events are
  // dispatched from here); nullptr where the compositor offers none. The caller releases the
  // result.
  gtk_surface1* (*mark_modal)(wl_display* display, wl_surface* surface);
  // Gives a gtk_surface1 back once its window is hidden, so that the compositor need not keep
  // one for every box shown until the program ends.
  void (*release)(gtk_surface1* gtk_surface);
};

#define BMI_GTK_SHELL_SYMBOL "bmi_gtk_shell"
inline constexpr uint32_t kBmiGtkShellVersion = 1;
const BmiGtkShell* bmi_gtk_shell();

}  // extern "C"
