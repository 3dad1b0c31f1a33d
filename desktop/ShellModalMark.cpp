#include "desktop/ShellModalMark.h"

#include <dlfcn.h>
#include <qpa/qplatformnativeinterface.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <string>

#include "desktop/GtkShellModule.h"
#include "runtime/ExecutableName.h"

namespace desktop {
namespace {

QPlatformNativeInterface* Native() {
  if (QGuiApplication::platformName() != QLatin1String("wayland")) return nullptr;
  return QGuiApplication::platformNativeInterface();
}

// The module, opened on the first box on Wayland: installed in the program's library folder
// (BMI_GTK_SHELL_MODULE_DIR, relative to the program's folder), and in the build tree beside the
// program. nullptr where neither opens or its version is not this program's.
const BmiGtkShell* GtkShell() {
  static const BmiGtkShell* const module = []() -> const BmiGtkShell* {
    const std::string path = rt::ExecutablePath();
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (const std::string& candidate : {folder + BMI_GTK_SHELL_MODULE_DIR "/" BMI_GTK_SHELL_MODULE,
                                         folder + BMI_GTK_SHELL_MODULE}) {
      void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (library == nullptr) continue;
      using Get = const BmiGtkShell* (*)();
      auto get = reinterpret_cast<Get>(dlsym(library, BMI_GTK_SHELL_SYMBOL));
      const BmiGtkShell* shell = get ? get() : nullptr;
      if (shell && shell->version == kBmiGtkShellVersion) return shell;
      dlclose(library);
    }
    return nullptr;
  }();
  return module;
}

}  // namespace

ShellModalMark::ShellModalMark(QWindow* window) : QObject(window), window_(window) {
  window->installEventFilter(this);
}

ShellModalMark::~ShellModalMark() { Release(); }

bool ShellModalMark::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    // Qt gives the window a new surface for every show, so each show is marked anew.
    if (event->type() == QEvent::Expose && window_->isExposed()) Mark();
    if (event->type() == QEvent::Hide) Release();
  }
  return false;
}

void ShellModalMark::Mark() {
  if (window_->transientParent() == nullptr) return;
  QPlatformNativeInterface* native = Native();
  if (native == nullptr) return;
  auto* surface = static_cast<wl_surface*>(
      native->nativeResourceForWindow(QByteArrayLiteral("surface"), window_));
  if (surface == nullptr || surface == surface_) return;
  auto* display = static_cast<wl_display*>(
      native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
  const BmiGtkShell* shell = display ? GtkShell() : nullptr;
  if (shell == nullptr) return;
  Release();
  // Before the first picture, which Qt commits as soon as this event is handled.
  gtk_surface_ = shell->mark_modal(display, surface);
  if (gtk_surface_ != nullptr) surface_ = surface;
}

void ShellModalMark::Release() {
  if (gtk_surface_ == nullptr) return;
  GtkShell()->release(gtk_surface_);
  gtk_surface_ = nullptr;
  surface_ = nullptr;
}

}  // namespace desktop
