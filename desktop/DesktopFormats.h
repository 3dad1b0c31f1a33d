// The desktop's number format, read afresh while the program runs: which locale the user's next
// log-in would give for numbers, and a notice each time the desktop's setting of it changes.
// GNOME keeps it in GSettings; KDE Plasma in plasma-localerc, which it replaces by a rename and
// announces to nobody, so the file's folder is watched.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "runtime/UserLocale.h"

class QFileSystemWatcher;

namespace desktop {

class GSettingsWatch;

class DesktopFormats : public QObject {
  Q_OBJECT

 public:
  // Starts watching the desktop's own setting: on KDE (XDG_CURRENT_DESKTOP) Plasma's file,
  // elsewhere GNOME's region where its schema is installed. Never blocks and never shows
  // anything; a desktop without either setting is simply not watched.
  explicit DesktopFormats(QObject* parent = nullptr);
  ~DesktopFormats() override;

  // The user's default numeric locale now (rt::DefaultNumericLocale over the environment and
  // the desktop's setting), e.g. "de_DE.UTF-8"; empty when nothing names one.
  std::string DefaultNumericLocale() const;

 signals:
  // The desktop's setting changed; queued, so it arrives on this object's thread between two
  // events. A rewrite of Plasma's file that leaves its formats as they were sends nothing.
  void Changed();

 private:
  void WatchPlasmaFile();
  void OnPlasmaFolderChanged();

  std::unique_ptr<GSettingsWatch> gnome_;  // GNOME's Formats region
  QFileSystemWatcher* plasma_watcher_ = nullptr;
  std::string plasma_path_;
  rt::PlasmaFormats plasma_formats_;
};

}  // namespace desktop
