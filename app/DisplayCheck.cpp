#include "app/DisplayCheck.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace app {
namespace {

// The client libraries are loaded at run time: Qt's platform plugins bring them in anyway, so
// the program gains no dependency. They stay loaded, as Qt is about to load them again.
bool CanReachX11() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return false;
  void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return false;
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
  auto has_error = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
  bool reached = false;
  if (connect && has_error && disconnect) {
    void* connection = connect(display, nullptr);
    reached = connection != nullptr && has_error(connection) == 0;
    if (connection) disconnect(connection);
  }
  return reached;
}

// Whether libwayland has a socket to try. Without one it would print an error of its own on
// standard error ("XDG_RUNTIME_DIR is invalid or not set"), ahead of the program's message.
bool HasWaylandSocketPath() {
  const char* socket = std::getenv("WAYLAND_SOCKET");
  if (socket != nullptr && *socket != '\0') return true;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (name != nullptr && name[0] == '/') return true;
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  return runtime_dir != nullptr && runtime_dir[0] == '/';
}

bool CanReachWayland() {
  if (!HasWaylandSocketPath()) return false;
  void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return false;
  using Connect = void* (*)(const char*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(dlsym(library, "wl_display_connect"));
  auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "wl_display_disconnect"));
  bool reached = false;
  if (connect && disconnect) {
    // With no name it tries WAYLAND_DISPLAY, then wayland-0, as Qt does.
    if (void* display = connect(nullptr)) {
      reached = true;
      disconnect(display);
    }
  }
  return reached;
}

// What was tried and why it failed, naming only the window systems that were tried: one asked
// for by QT_QPA_PLATFORM, or, with none asked for, each whose variable is set.
std::string Unreachable(bool tried_x11, bool tried_wayland) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool has_x11 = x11 && *x11;
  const bool has_wayland = wayland && *wayland;
  if (!tried_wayland && !has_x11 && !has_wayland)
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so there is no screen to "
           "show the window on";
  std::string message = "cannot open a display:";
  if (tried_x11) {
    if (has_x11)
      message += std::string(" the X server \"") + x11 + "\" does not answer";
    else
      message += " there is no X server, as DISPLAY is not set";
  }
  if (tried_x11 && tried_wayland) message += ";";
  if (tried_wayland) {
    // Without a name libwayland tries wayland-0, as Qt does.
    const std::string name = has_wayland ? wayland : "wayland-0";
    message += " the Wayland compositor \"" + name + "\"";
    message += HasWaylandSocketPath() ? " does not answer"
                                      : " cannot be reached, as XDG_RUNTIME_DIR is not set";
  }
  return message;
}

}  // namespace

std::string DisplayProblem() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') {
    // Qt tries the listed platforms in order. Only X11 and Wayland can be checked here; any
    // other (offscreen, vnc, eglfs…) is left to Qt.
    std::string_view list = platform;
    bool any_reached = false;
    bool tried_x11 = false;
    bool tried_wayland = false;
    while (!list.empty()) {
      const std::size_t end = list.find(';');
      std::string_view entry = list.substr(0, end);
      entry = entry.substr(0, entry.find(':'));
      if (entry == "xcb") {
        tried_x11 = true;
        any_reached = any_reached || CanReachX11();
      } else if (entry.substr(0, 7) == "wayland") {
        tried_wayland = true;
        any_reached = any_reached || CanReachWayland();
      } else if (!entry.empty()) {
        return {};
      }
      list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return any_reached ? std::string() : Unreachable(tried_x11, tried_wayland);
  }
  if (CanReachX11()) return {};
  if (CanReachWayland()) {
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    return {};
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return Unreachable(x11 && *x11, wayland && *wayland);
}

}  // namespace app
