// A modal box on GNOME's Wayland compositor (mutter): xdg-shell cannot say that a window is a
// modal dialog, so mutter treats the box as an ordinary window that the user can minimise on
// its own, which leaves its disabled owner active and deaf to every key. GNOME's own gtk_shell1
// protocol can say it: gtk_surface1.set_modal makes the box a modal dialog attached to its
// transient parent, placed over it, shown and hidden with it, and given the focus whenever the
// parent is activated.
#pragma once

#include <QObject>

class QEvent;
class QWindow;
struct gtk_surface1;
struct wl_surface;

namespace desktop {

// Marks window, each time it is shown, as a modal dialog of its transient parent where the
// Wayland compositor offers gtk_shell1; with no transient parent, under X11 and on compositors
// without the protocol (KWin, weston) it does nothing. The mark is made when the window is
// first exposed after a show, before its first picture, so that the compositor places it as a
// dialog. Owned by window and ends with it.
class ShellModalMark : public QObject {
 public:
  explicit ShellModalMark(QWindow* window);
  ~ShellModalMark() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Mark();
  void Release();

  QWindow* window_;
  gtk_surface1* gtk_surface_ = nullptr;
  wl_surface* surface_ = nullptr;  // the surface gtk_surface_ belongs to
};

}  // namespace desktop
