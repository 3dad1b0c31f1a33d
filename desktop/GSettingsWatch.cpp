#include "desktop/GSettingsWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>
#include <QStringList>
#include <utility>

#include "desktop/DBusReply.h"
#include "desktop/GSettingsDconf.h"
#include "desktop/GSettingsValue.h"
#include "desktop/GioLibrary.h"

namespace desktop {

namespace {

const QString kBus = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kWriter = QStringLiteral("ca.desrt.dconf");
// The bus itself answers at once; the bound is for a bus that does not.
constexpr int kBusTimeoutMs = 5000;

}  // namespace

// The key read from dconf's files, read again at each Notify from the writer's owner. The owner
// is asked once and followed through NameOwnerChanged: the writer starts on demand and ends
// when idle.
class DconfKeyWatch : public QObject {
  Q_OBJECT

 public:
  DconfKeyWatch(GSettingsSchemaKey key, std::function<void()> on_change)
      : key_(std::move(key)), on_change_(std::move(on_change)) {
    Read();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // From any sender, checked in the slots: naming the writer's name here would make Qt ask the
    // bus for its owner and wait for the answer.
    bus.connect(QString(), DconfWriterPath(), QStringLiteral("ca.desrt.dconf.Writer"),
                QStringLiteral("Notify"), this, SLOT(OnNotify(QDBusMessage)));
    bus.connect(QString(), kBusPath, kBus, QStringLiteral("NameOwnerChanged"), {kWriter}, QString(),
                this, SLOT(OnOwnerChanged(QDBusMessage)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(kBus, kBusPath, kBus, QStringLiteral("GetNameOwner"));
    call << kWriter;
    OnDBusReply(this, bus.asyncCall(call, kBusTimeoutMs), [this](const QList<QVariant>& reply) {
      // The answer comes after any change of owner the bus sent before it.
      if (!reply.isEmpty()) owner_ = reply.constFirst().toString();
    });
  }

  std::string Value() const { return value_; }

 private Q_SLOTS:
  void OnNotify(const QDBusMessage& message) {
    if (owner_.isEmpty() || message.service() != owner_) return;
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2) return;
    const QString prefix = arguments[0].toString();
    const QString key = QString::fromStdString(key_.dconf_key);
    bool ours = false;
    for (const QString& change : arguments[1].toStringList()) {
      const QString changed = prefix + change;
      // A path ending in "/" is a folder: a reset of it changes every key below.
      ours = ours || changed == key || (changed.endsWith(u'/') && key.startsWith(changed));
    }
    if (!ours) return;
    const std::string before = value_;
    Read();
    if (value_ != before && on_change_) on_change_();
  }

  void OnOwnerChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (message.service() != kBus || arguments.size() != 3 || arguments[0].toString() != kWriter)
      return;
    owner_ = arguments[2].toString();
  }

 private:
  void Read() {
    const QVariant value = DconfValue(key_);
    value_ = value.metaType() == QMetaType::fromType<QString>() ? value.toString().toStdString()
                                                                : std::string();
  }

  const GSettingsSchemaKey key_;
  const std::function<void()> on_change_;
  std::string value_;
  QString owner_;
};

GSettingsWatch::GSettingsWatch(const char* schema, const char* key, std::function<void()> on_change)
    : key_(key), on_change_(std::move(on_change)) {
  if (GSettingsUsesDconf()) {
    std::optional<GSettingsSchemaKey> found = FindGSettingsKey(schema, key);
    if (found) dconf_ = std::make_unique<DconfKeyWatch>(std::move(*found), on_change_);
    return;
  }
  settings_ = NewGSettingsWithKey(schema, key);
  if (settings_ == nullptr) return;
  const GioLibrary* gio = GioLibrary::Get();
  const std::string signal = "changed::" + key_;
  gio->signal_connect_data(settings_, signal.c_str(), G_CALLBACK(&GSettingsWatch::OnChanged), this,
                           nullptr, GConnectFlags{});
  // GSettings reports a key's changes only once it has been read.
  g_variant_unref(gio->settings_get_value(settings_, key));
}

GSettingsWatch::~GSettingsWatch() {
  if (settings_ == nullptr) return;
  const GioLibrary* gio = GioLibrary::Get();
  gio->signal_handlers_disconnect_matched(settings_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                          this);
  gio->object_unref(settings_);
}

std::string GSettingsWatch::Value() const {
  if (dconf_) return static_cast<const DconfKeyWatch*>(dconf_.get())->Value();
  if (settings_ == nullptr) return {};
  GVariant* value = GioLibrary::Get()->settings_get_value(settings_, key_.c_str());
  std::string text;
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
    text = g_variant_get_string(value, nullptr);
  g_variant_unref(value);
  return text;
}

void GSettingsWatch::OnChanged(GSettings*, const char*, void* self) {
  auto* watch = static_cast<GSettingsWatch*>(self);
  if (watch->on_change_) watch->on_change_();
}

}  // namespace desktop

#include "GSettingsWatch.moc"
