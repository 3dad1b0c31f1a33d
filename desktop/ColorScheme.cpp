#include "desktop/ColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMetaObject>
#include <QStringList>

#include "desktop/DBusReply.h"
#include "desktop/GSettingsWatch.h"
#include "desktop/X11Property.h"
#include "runtime/KdeConfig.h"
#include "runtime/UserFolders.h"

namespace desktop {

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
// A portal that hangs must not keep its answer pending for D-Bus's default 25 s.
constexpr int kPortalTimeoutMs = 5000;

bool DesktopIs(const char* name) {
  return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':').contains(QLatin1String(name));
}

// The portal's value: 1 dark, 2 light, anything else no preference. Read wraps it in one more
// variant than ReadOne.
ColorScheme::Look PortalLook(QVariant value) {
  while (value.metaType() == QMetaType::fromType<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  bool ok = false;
  const uint n = value.toUInt(&ok);
  if (ok && n == 1) return ColorScheme::Look::kDark;
  if (ok && n == 2) return ColorScheme::Look::kLight;
  return ColorScheme::Look::kNoPreference;
}

bool GtkThemeIsDark(const QString& name) {
  return name.endsWith(QLatin1String("-dark"), Qt::CaseInsensitive) ||
         name.endsWith(QLatin1String(":dark"), Qt::CaseInsensitive);
}

// "R,G,B" as KDE writes a colour; invalid for anything else.
QColor KdeColor(const std::string& text) {
  const QStringList parts = QString::fromStdString(text).split(u',');
  if (parts.size() < 3) return {};
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    rgb[i] = parts[i].trimmed().toInt(&ok);
    if (!ok || rgb[i] < 0 || rgb[i] > 255) return {};
  }
  return QColor(rgb[0], rgb[1], rgb[2]);
}

QColor KdeColor(const std::string& text, const char* group, const char* key) {
  return KdeColor(rt::KdeConfigEntry(text, group, key));
}

}  // namespace

ColorScheme::ColorScheme(QObject* parent) : QObject(parent) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    // From any sender, checked in the slot: naming the portal's well-known name here would make
    // Qt ask the bus for its owner and wait for the answer.
    bus.connect(QString(), kPortalPath, kSettings, QStringLiteral("SettingChanged"), this,
                SLOT(OnPortalSettingChanged(QDBusMessage)));
    AskPortal(true);
  }
  if (DesktopIs("GNOME")) {
    const auto notify = [this] { Notify(); };
    gnome_scheme_ =
        std::make_unique<GSettingsWatch>("org.gnome.desktop.interface", "color-scheme", notify);
    gnome_theme_ =
        std::make_unique<GSettingsWatch>("org.gnome.desktop.interface", "gtk-theme", notify);
  } else if (DesktopIs("KDE")) {
    const std::string config = rt::UserConfigFolder();
    if (config.empty()) return;
    kde_path_ = config + "/kdeglobals";
    kde_text_ = rt::ReadKdeConfigFile(kde_path_);
    kde_watcher_ = new QFileSystemWatcher(this);
    // The folder sees the rename that replaces the file; the file itself sees an edit in place.
    kde_watcher_->addPath(QString::fromStdString(config));
    WatchKdeFile();
    connect(kde_watcher_, &QFileSystemWatcher::directoryChanged, this,
            &ColorScheme::OnKdeFolderChanged);
    connect(kde_watcher_, &QFileSystemWatcher::fileChanged, this, &ColorScheme::OnKdeFolderChanged);
  }
}

ColorScheme::~ColorScheme() = default;

void ColorScheme::AskPortal(bool read_one) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kPortal, kPortalPath, kSettings,
                                     read_one ? QStringLiteral("ReadOne") : QStringLiteral("Read"));
  call << kAppearance << kColorScheme;
  // A desktop that uses the portal runs it; one that does not keeps its own setting.
  call.setAutoStartService(false);
  const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, kPortalTimeoutMs);
  OnDBusReply(this, pending, [this, pending, read_one](const QList<QVariant>& reply) {
    if (reply.isEmpty()) {
      // ReadOne is the newer name; a portal before it has Read alone.
      if (read_one) AskPortal(false);
      return;
    }
    // Its changes are taken from the unique name that answered. Qt 6.8 leaves a reply's sender
    // empty: the bus then names the portal's owner.
    portal_owner_ = pending.reply().service();
    if (portal_owner_.isEmpty()) AskPortalOwner();
    SetPortalLook(PortalLook(reply.constFirst()));
  });
}

void ColorScheme::AskPortalOwner() {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
  call << kPortal;
  const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, kPortalTimeoutMs);
  OnDBusReply(this, pending, [this](const QList<QVariant>& reply) {
    if (!reply.isEmpty()) portal_owner_ = reply.constFirst().toString();
  });
}

void ColorScheme::OnPortalSettingChanged(const QDBusMessage& message) {
  if (portal_owner_.isEmpty() || message.service() != portal_owner_) return;
  const QList<QVariant> arguments = message.arguments();
  if (arguments.size() != 3 || arguments[0].toString() != kAppearance ||
      arguments[1].toString() != kColorScheme)
    return;
  SetPortalLook(PortalLook(arguments[2]));
}

void ColorScheme::SetPortalLook(Look look) {
  if (look == portal_) return;
  portal_ = look;
  Notify();
}

ColorScheme::Look ColorScheme::Current() const {
  if (portal_ != Look::kNoPreference) return portal_;
  if (gnome_scheme_) {
    const std::string scheme = gnome_scheme_->Value();
    if (scheme == "prefer-dark") return Look::kDark;
    if (scheme == "prefer-light") return Look::kLight;
    // GTK takes the theme from GTK_THEME before GSettings.
    QString theme = qEnvironmentVariable("GTK_THEME");
    if (theme.isEmpty()) theme = QString::fromStdString(gnome_theme_->Value());
    if (theme.isEmpty()) return Look::kNoPreference;
    return GtkThemeIsDark(theme) ? Look::kDark : Look::kLight;
  }
  if (kde_watcher_) {
    const QColor window = KdeColor(kde_text_, "Colors:Window", "BackgroundNormal");
    const QColor text = KdeColor(kde_text_, "Colors:Window", "ForegroundNormal");
    if (!window.isValid() || !text.isValid()) return Look::kNoPreference;
    return window.lightness() < text.lightness() ? Look::kDark : Look::kLight;
  }
  return Look::kNoPreference;
}

std::optional<QPalette> ColorScheme::DesktopPalette(const QPalette& base) const {
  if (!kde_watcher_) return std::nullopt;
  const QColor window = KdeColor(kde_text_, "Colors:Window", "BackgroundNormal");
  if (!window.isValid()) return std::nullopt;
  const auto color = [this](const char* group, const char* key, const QColor& otherwise) {
    const QColor c = KdeColor(kde_text_, group, key);
    return c.isValid() ? c : otherwise;
  };
  const QColor button = color("Colors:Button", "BackgroundNormal", window);
  // The shades of bevels and frames, from the button's colour as Qt derives them.
  QPalette p(button, window);
  const auto set = [&p, &base](QPalette::ColorRole role, const QColor& c) {
    p.setColor(role, c.isValid() ? c : base.color(role));
  };
  set(QPalette::WindowText, color("Colors:Window", "ForegroundNormal", {}));
  set(QPalette::Base, color("Colors:View", "BackgroundNormal", {}));
  set(QPalette::AlternateBase,
      color("Colors:View", "BackgroundAlternate", p.color(QPalette::Base)));
  set(QPalette::Text, color("Colors:View", "ForegroundNormal", {}));
  set(QPalette::ButtonText, color("Colors:Button", "ForegroundNormal", {}));
  set(QPalette::Highlight, color("Colors:Selection", "BackgroundNormal", {}));
  set(QPalette::HighlightedText, color("Colors:Selection", "ForegroundNormal", {}));
  set(QPalette::ToolTipBase, color("Colors:Tooltip", "BackgroundNormal", {}));
  set(QPalette::ToolTipText, color("Colors:Tooltip", "ForegroundNormal", {}));
  set(QPalette::Link, color("Colors:View", "ForegroundLink", {}));
  set(QPalette::LinkVisited, color("Colors:View", "ForegroundVisited", {}));
  set(QPalette::PlaceholderText, color("Colors:View", "ForegroundInactive", {}));
  // Disabled texts as KDE's inactive ones, dimmer than the others.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text}) {
    const char* group = role == QPalette::Text ? "Colors:View" : "Colors:Window";
    p.setColor(QPalette::Disabled, role,
               color(group, "ForegroundInactive", base.color(QPalette::Disabled, role)));
  }
  p.setColor(QPalette::Disabled, QPalette::ButtonText,
             color("Colors:Button", "ForegroundInactive",
                   base.color(QPalette::Disabled, QPalette::ButtonText)));
  return p;
}

void ColorScheme::WatchKdeFile() {
  const QString file = QString::fromStdString(kde_path_);
  // A replaced file is a new one: watch it again.
  if (QFileInfo::exists(file) && !kde_watcher_->files().contains(file)) kde_watcher_->addPath(file);
}

void ColorScheme::OnKdeFolderChanged() {
  WatchKdeFile();
  std::string now = rt::ReadKdeConfigFile(kde_path_);
  if (now == kde_text_) return;
  kde_text_ = std::move(now);
  Notify();
}

void ColorScheme::Notify() {
  QMetaObject::invokeMethod(this, &ColorScheme::Changed, Qt::QueuedConnection);
}

void MarkThemeVariant(QWidget* window, bool dark) {
  SetX11StringProperty(window, "_GTK_THEME_VARIANT", dark ? "dark" : "light");
}

}  // namespace desktop
