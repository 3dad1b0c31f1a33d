#include "desktop/DesktopFormats.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMetaObject>

#include "desktop/GSettingsWatch.h"

namespace desktop {

DesktopFormats::DesktopFormats(QObject* parent) : QObject(parent) {
  if (!rt::DesktopIsKde()) {
    // GSettings may call back on whatever thread runs its main context; the queued signal
    // brings the notice to this object's thread either way.
    gnome_ = std::make_unique<GSettingsWatch>("org.gnome.system.locale", "region", [this] {
      QMetaObject::invokeMethod(this, &DesktopFormats::Changed, Qt::QueuedConnection);
    });
    return;
  }
  plasma_path_ = rt::PlasmaLocalercPath();
  if (plasma_path_.empty()) return;
  plasma_formats_ = rt::ReadPlasmaFormats(plasma_path_);
  plasma_watcher_ = new QFileSystemWatcher(this);
  // The folder sees the rename that replaces the file; the file itself sees an edit in place.
  plasma_watcher_->addPath(QFileInfo(QString::fromStdString(plasma_path_)).absolutePath());
  WatchPlasmaFile();
  connect(plasma_watcher_, &QFileSystemWatcher::directoryChanged, this,
          &DesktopFormats::OnPlasmaFolderChanged);
  connect(plasma_watcher_, &QFileSystemWatcher::fileChanged, this,
          &DesktopFormats::OnPlasmaFolderChanged);
}

DesktopFormats::~DesktopFormats() = default;

std::string DesktopFormats::DefaultNumericLocale() const {
  return rt::DefaultNumericLocale(
      rt::CurrentNumericLocaleSources(gnome_ ? gnome_->Value() : std::string(), plasma_formats_));
}

void DesktopFormats::WatchPlasmaFile() {
  const QString file = QString::fromStdString(plasma_path_);
  // A replaced file is a new one: watch it again.
  if (QFileInfo::exists(file) && !plasma_watcher_->files().contains(file))
    plasma_watcher_->addPath(file);
}

void DesktopFormats::OnPlasmaFolderChanged() {
  WatchPlasmaFile();
  const rt::PlasmaFormats now = rt::ReadPlasmaFormats(plasma_path_);
  if (now.lc_numeric == plasma_formats_.lc_numeric && now.lang == plasma_formats_.lang) return;
  plasma_formats_ = now;
  QMetaObject::invokeMethod(this, &DesktopFormats::Changed, Qt::QueuedConnection);
}

}  // namespace desktop
