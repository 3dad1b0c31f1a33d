#include "desktop/EmptyWindowTitle.h"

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

void ShowEmptyTitle(QWidget* window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr) return;
  const Xlib& xlib = Xlib::Get();
  if (!xlib.intern_atom || !xlib.change_property || !xlib.flush) return;
  const unsigned long id = window->winId();
  Xlib::Display* display = x11->display();
  const unsigned long utf8 = xlib.intern_atom(display, "UTF8_STRING", 0);
  constexpr unsigned long kWmName = 39;  // XA_WM_NAME
  constexpr int kPropModeReplace = 0;
  const unsigned char nothing[1] = {0};
  for (const unsigned long property : {kWmName, xlib.intern_atom(display, "_NET_WM_NAME", 0)})
    xlib.change_property(display, id, property, utf8, 8, kPropModeReplace, nothing, 0);
  xlib.flush(display);
}

}  // namespace desktop
