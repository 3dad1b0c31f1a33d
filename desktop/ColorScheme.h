// The desktop's choice between a light and a dark look, followed while the program runs: the
// freedesktop settings portal where one runs (org.freedesktop.appearance color-scheme), else the
// desktop's own setting, GNOME's GSettings (color-scheme, then the GTK theme's name) or KDE's
// kdeglobals, whose colour scheme also gives the colours themselves.
#pragma once

#include <QObject>
#include <QPalette>
#include <QString>
#include <memory>
#include <optional>
#include <string>

class QDBusMessage;
class QFileSystemWatcher;
class QWidget;

namespace desktop {

class GSettingsWatch;

class ColorScheme : public QObject {
  Q_OBJECT

 public:
  enum class Look { kNoPreference, kDark, kLight };

  // Asks the portal (asynchronously: the answer comes later, and a portal that is not running
  // is not started) and starts watching the desktop's own setting: GSettings where
  // XDG_CURRENT_DESKTOP names GNOME, kdeglobals where it names KDE. Never blocks and never shows
  // anything.
  explicit ColorScheme(QObject* parent = nullptr);
  ~ColorScheme() override;

  // The portal's dark or light where it says one; else the desktop's: on GNOME color-scheme
  // 'prefer-dark' or 'prefer-light', and under 'default' the GTK theme (GTK_THEME, else
  // gtk-theme) dark when its name ends in "-dark" or ":dark" and light otherwise; on KDE
  // kdeglobals' window colour, dark when darker than its text. No preference without any.
  Look Current() const;

  // KDE's colour scheme from kdeglobals as a palette (its window, view, button, selection and
  // tooltip colours, the shades derived from the button's), over base for what it leaves out;
  // nothing elsewhere, or where kdeglobals names no window colour.
  std::optional<QPalette> DesktopPalette(const QPalette& base) const;

 signals:
  // Current or DesktopPalette may give something else now; queued, so it arrives on this
  // object's thread between two events.
  void Changed();

 private slots:
  // SettingChanged(namespace, key, value), taken whole: QtDBus connects no slot with a
  // QDBusVariant parameter to a signal from any sender.
  void OnPortalSettingChanged(const QDBusMessage& message);

 private:
  void AskPortal(bool read_one);
  // The unique name that owns the portal's name, for a reply that does not say who sent it.
  void AskPortalOwner();
  void SetPortalLook(Look look);
  void WatchKdeFile();
  void OnKdeFolderChanged();
  void Notify();

  Look portal_ = Look::kNoPreference;
  QString portal_owner_;  // the portal's unique bus name, once it has answered
  std::unique_ptr<GSettingsWatch> gnome_scheme_;
  std::unique_ptr<GSettingsWatch> gnome_theme_;
  QFileSystemWatcher* kde_watcher_ = nullptr;
  std::string kde_path_;
  std::string kde_text_;  // kdeglobals as last read
};

// Marks a shown top-level window dark or light for the window manager (_GTK_THEME_VARIANT on
// X11, by which mutter draws a dark frame); nothing elsewhere.
void MarkThemeVariant(QWidget* window, bool dark);

}  // namespace desktop
