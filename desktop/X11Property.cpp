/*
 * Sets a UTF-8 string property on a widget's native X11 window by calling Xlib functions found at
 * run time. Xlib::Get looks up three entry points once, in the copy of libX11 already in the
 * process. SetX11StringProperty returns early unless Qt runs on X11 and all three entry points
 * were found.
 */
#include "desktop/X11Property.h"

#include <QtGui/qguiapplication_platform.h>
#include <dlfcn.h>

#include <QGuiApplication>
#include <QWidget>

namespace desktop {
namespace {

// Xlib is called through the library Qt's X11 platform has loaded already, so the program gains
// no dependency on it.
struct Xlib {
  using Display = void;
  using InternAtom = unsigned long (*)(Display*, const char*, int);
  using ChangeProperty = int (*)(Display*, unsigned long, unsigned long, unsigned long, int, int,
                                 const unsigned char*, int);
  using Flush = int (*)(Display*);
  InternAtom intern_atom = nullptr;
  ChangeProperty change_property = nullptr;
  Flush flush = nullptr;

  static const Xlib& Get() {
    static const Xlib xlib = [] {
      Xlib x;
      // RTLD_NOLOAD only opens a libX11 that is already loaded. When none is, the pointers stay
      // null and the setter does nothing.
      if (void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD)) {
        x.intern_atom = reinterpret_cast<InternAtom>(dlsym(library, "XInternAtom"));
        x.change_property = reinterpret_cast<ChangeProperty>(dlsym(library, "XChangeProperty"));
        x.flush = reinterpret_cast<Flush>(dlsym(library, "XFlush"));
      }
      return x;
    }();
    return xlib;
  }
};

}  // namespace

void SetX11StringProperty(QWidget* window, const char* name, std::string_view value) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr) return;
  const Xlib& xlib = Xlib::Get();
  if (!xlib.intern_atom || !xlib.change_property || !xlib.flush) return;
  // winId creates the native window if the widget has none yet, so the property has a window to be
  // set on.
  const unsigned long id = window->winId();
  Xlib::Display* display = x11->display();
  const unsigned long utf8 = xlib.intern_atom(display, "UTF8_STRING", 0);
  constexpr int kPropModeReplace = 0;
  // Format 8 with the byte count stores the string's UTF-8 bytes as they are, replacing any
  // earlier value.
  xlib.change_property(display, id, xlib.intern_atom(display, name, 0), utf8, 8, kPropModeReplace,
                       reinterpret_cast<const unsigned char*>(value.data()),
                       static_cast<int>(value.size()));
  // Sends the requests now rather than whenever Xlib next flushes.
  xlib.flush(display);
}

}  // namespace desktop
