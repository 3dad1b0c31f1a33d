#include "desktop/IBusInputMethods.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QVariantList>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "desktop/DBusReply.h"
#include "desktop/DesktopTexts.h"
#include "desktop/GSettingsValue.h"
#include "runtime/UserFolders.h"

namespace desktop {

namespace {

const DBusEndpoint kIBus{QStringLiteral("org.freedesktop.IBus"),
                         QStringLiteral("/org/freedesktop/IBus"),
                         QStringLiteral("org.freedesktop.IBus"),
                         // However late (libdbus's "infinite"): a stopped daemon answers once it
                         // runs again, and an engine read given up would look like no engine,
                         // leaving the switcher nothing to give back after a switch. A daemon
                         // that goes away answers every call with an error.
                         std::numeric_limits<int>::max()};

// What the switcher needs of an ibus engine description (IBusEngineDesc as ibus sends it: its
// type name, its attachments, then name, long name, description, language, … text domain).
struct EngineDesc {
  QString name;
  QString longname;
  QString language;
  QString textdomain;
};

// The description in a structure's members (StructureStrings): type name, attachments, name,
// long name, description, language, license, author, icon, layout, rank, hotkeys, symbol, setup,
// layout variant, layout option, version, text domain.
bool ReadEngineDesc(const QStringList& members, EngineDesc* desc) {
  if (members.size() < 6 || members.at(0) != QLatin1String("IBusEngineDesc")) return false;
  desc->name = members.at(2);
  desc->longname = members.at(3);
  desc->language = members.at(5);
  desc->textdomain = members.value(17);
  return true;
}

const QString kConnectionName = QStringLiteral("desktop.ibus");

// The session bus, asked whether gnome-shell runs: one that has not answered within half a
// second is taken to have no shell.
const DBusEndpoint kBus{QStringLiteral("org.freedesktop.DBus"),
                        QStringLiteral("/org/freedesktop/DBus"),
                        QStringLiteral("org.freedesktop.DBus"), 500};
// ibus's own bus, greeted (Hello) as every bus client is before its first call.
const DBusEndpoint kIBusBus{kBus.service, kBus.path, kBus.interface, kIBus.timeout_ms};

// XDG_CURRENT_DESKTOP, a colon-separated list, names GNOME ("GNOME", "ubuntu:GNOME",
// "GNOME-Classic:GNOME").
bool DesktopNamesGnome() {
  const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':');
  return desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive);
}

// The socket of a D-Bus address on a Unix socket ("unix:path=…" or "unix:abstract=…", its
// values %-escaped; the first such of a ";"-separated list); false for any other.
bool UnixSocketOf(const QString& address, sockaddr_un* peer, socklen_t* size) {
  for (const QString& transport : address.split(u';', Qt::SkipEmptyParts)) {
    if (!transport.startsWith(QLatin1String("unix:"))) continue;
    for (const QString& pair : transport.mid(5).split(u',')) {
      const QString key = pair.section(u'=', 0, 0);
      if (key != QLatin1String("path") && key != QLatin1String("abstract")) continue;
      const QByteArray path = QByteArray::fromPercentEncoding(pair.section(u'=', 1).toUtf8());
      const bool abstract = key == QLatin1String("abstract");
      if (path.isEmpty() || path.size() + 1 > qsizetype(sizeof peer->sun_path)) return false;
      *peer = {};
      peer->sun_family = AF_UNIX;
      // An abstract name starts with a zero byte and has no end mark.
      std::memcpy(peer->sun_path + (abstract ? 1 : 0), path.constData(), path.size());
      *size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                     (abstract ? 1 : 0));
      return true;
    }
  }
  return false;
}

bool IsKeyboardLayout(const QString& engine) { return engine.startsWith(QLatin1String("xkb:")); }

// The user's list of ibus engines, keyboard layouts left out.
QStringList UserEngineNames() {
  QStringList names;
  const QVariantList sources =
      GSettingsValue("org.gnome.desktop.input-sources", "sources").toList();
  if (!sources.isEmpty()) {
    for (const QVariant& source : sources) {
      const QVariantList pair = source.toList();
      if (pair.size() == 2 && pair.at(0).toString() == QLatin1String("ibus"))
        names.append(pair.at(1).toString());
    }
    return names;
  }
  for (const QVariant& name :
       GSettingsValue("org.freedesktop.ibus.general", "preload-engines").toList()) {
    if (!IsKeyboardLayout(name.toString())) names.append(name.toString());
  }
  return names;
}

// The display name of an engine in the user's language.
QString DisplayName(const EngineDesc& desc) {
  return InputMethodDisplayName(LanguageDisplayName(desc.language, LanguageName),
                                DomainText(desc.textdomain, desc.longname));
}

}  // namespace

QString IBusInputMethods::Address() {
  if (const char* address = std::getenv("IBUS_ADDRESS"); address && *address)
    return QString::fromLocal8Bit(address);
  QFile file(qEnvironmentVariable("IBUS_ADDRESS_FILE"));
  if (file.fileName().isEmpty()) {
    // ibus-daemon's own naming: <machine id>-<host or "unix">-<display number>, the display
    // being X11's, else Wayland's ("wayland-0").
    QString display = qEnvironmentVariable("DISPLAY");
    QString host = QStringLiteral("unix");
    QString number = QStringLiteral("0");
    if (display.isEmpty()) display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!display.isEmpty()) {
      const qsizetype colon = display.indexOf(u':');
      if (colon > 0) host = display.left(colon);
      number = display.mid(colon + 1).section(u'.', 0, 0);
    }
    const QString config = QString::fromStdString(rt::UserConfigFolder());
    file.setFileName(config + QStringLiteral("/ibus/bus/") +
                     QString::fromLatin1(QDBusConnection::localMachineId()) + u'-' + host + u'-' +
                     number);
  }
  if (!file.open(QIODevice::ReadOnly)) return {};
  QString address;
  long pid = -1;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine().trimmed();
    if (line.startsWith("IBUS_ADDRESS=")) address = QString::fromUtf8(line.mid(13));
    if (line.startsWith("IBUS_DAEMON_PID=")) pid = line.mid(16).toLong();
  }
  // A file left behind by an ibus-daemon that has ended names no bus.
  if (pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)) return {};
  return address;
}

std::unique_ptr<IBusInputMethods> IBusInputMethods::Connect() {
  const QString address = Address();
  if (address.isEmpty()) return nullptr;
  return std::unique_ptr<IBusInputMethods>(new IBusInputMethods(address));
}

IBusInputMethods::IBusInputMethods(const QString& address)
    : address_(address), connection_(QString()) {
  if (DesktopNamesGnome()) {
    Probed(false);
    return;
  }
  sockaddr_un peer{};
  socklen_t size = 0;
  if (!UnixSocketOf(address, &peer, &size)) {
    Probed(false);
    return;
  }
  probe_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // A D-Bus server answers a bare AUTH at once with the mechanisms it accepts.
  static constexpr char kAuth[] = "\0AUTH\r\n";
  constexpr auto kAuthSize = static_cast<ssize_t>(sizeof kAuth - 1);
  if (probe_fd_ < 0 || ::connect(probe_fd_, reinterpret_cast<const sockaddr*>(&peer), size) != 0 ||
      ::send(probe_fd_, kAuth, kAuthSize, MSG_NOSIGNAL) != kAuthSize) {
    Probed(false);
    return;
  }
  auto* notifier = new QSocketNotifier(probe_fd_, QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    char answer[64];
    const ssize_t n = ::recv(probe_fd_, answer, sizeof answer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    Probed(n > 0);  // an answer, or the peer gone
  });
}

IBusInputMethods::~IBusInputMethods() {
  if (probe_fd_ >= 0) ::close(probe_fd_);
  if (opened_) QDBusConnection::disconnectFromPeer(kConnectionName);
}

void IBusInputMethods::Probed(bool answered) {
  if (connected_ || probed_) return;
  probed_ = true;
  for (QSocketNotifier* notifier : findChildren<QSocketNotifier*>()) delete notifier;
  if (probe_fd_ >= 0) ::close(probe_fd_);
  probe_fd_ = -1;
  if (answered) {
    // The shell's name is asked for before anything is switched.
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
      QDBusMessage has_owner = kBus.Call(QStringLiteral("NameHasOwner"));
      has_owner << QStringLiteral("org.gnome.Shell");
      OnDBusReply(this, session.asyncCall(has_owner, kBus.timeout_ms),
                  [this](const QList<QVariant>& arguments) {
                    const bool shell = !arguments.isEmpty() && arguments.at(0).toBool();
                    Open(!shell);
                  });
      return;
    }
  }
  Open(answered);
}

void IBusInputMethods::Open(bool usable) {
  if (!usable) {
    Connected(false);
    return;
  }
  // Not connectToBus: it waits for the authentication and the Hello, on Qt's D-Bus thread and
  // with it on this one, for as long as ibus takes. A peer connection only connects the socket
  // (just heard to answer, so never one whose backlog is full); libdbus authenticates as the
  // socket lets it, and the Hello below makes it a client of ibus's bus.
  opened_ = true;
  connection_ = QDBusConnection::connectToPeer(address_, kConnectionName);
  if (!connection_.isConnected()) {
    Connected(false);
    return;
  }
  OnDBusReply(this,
              connection_.asyncCall(kIBusBus.Call(QStringLiteral("Hello")), kIBusBus.timeout_ms),
              [this](const QList<QVariant>& arguments) { Connected(!arguments.isEmpty()); });
}

void IBusInputMethods::Connected(bool usable) {
  if (connected_) return;
  connected_ = usable;
  std::vector<std::function<void(bool)>> waiting;
  waiting.swap(waiting_);
  for (auto& call : waiting) call(usable);
}

void IBusInputMethods::WhenConnected(std::function<void(bool connected)> call) {
  if (!connected_) {
    waiting_.push_back(std::move(call));
    return;
  }
  // Known already: still answered after the event in hand, as every request is.
  QMetaObject::invokeMethod(
      this, [this, call = std::move(call)] { call(*connected_); }, Qt::QueuedConnection);
}

void IBusInputMethods::ReadStartupEngine(std::function<void(const QString& engine)> done) {
  WhenConnected([this, done = std::move(done)](bool connected) mutable {
    if (connected)
      ReadGlobalEngine(std::move(done));
    else
      done(QString());
  });
}

void IBusInputMethods::ReadGlobalEngine(std::function<void(const QString& engine)> done) {
  const DBusEndpoint properties{kIBus.service, kIBus.path,
                                QStringLiteral("org.freedesktop.DBus.Properties"),
                                kIBus.timeout_ms};
  QDBusMessage get = properties.Call(QStringLiteral("Get"));
  get << kIBus.interface << QStringLiteral("GlobalEngine");
  OnDBusReply(this, connection_.asyncCall(get, kIBus.timeout_ms),
              [done = std::move(done)](const QList<QVariant>& arguments) {
                // Before anything has set one, ibus answers that it has no global engine.
                EngineDesc desc;
                const bool read = !arguments.isEmpty() &&
                                  ReadEngineDesc(StructureStrings(arguments.at(0)), &desc);
                done(read ? desc.name : QString());
              });
}

void IBusInputMethods::ListInputMethods(
    std::function<void(const std::vector<InputMethodEntry>& installed)> done) {
  WhenConnected([this, done = std::move(done)](bool connected) mutable {
    if (connected)
      ListEngines(std::move(done));
    else
      done({});
  });
}

void IBusInputMethods::ListEngines(
    std::function<void(const std::vector<InputMethodEntry>& installed)> done) {
  const QStringList names = UserEngineNames();
  if (names.isEmpty()) {
    done({});
    return;
  }
  QDBusMessage call = kIBus.Call(QStringLiteral("GetEnginesByNames"));
  call << names;
  OnDBusReply(this, connection_.asyncCall(call, kIBus.timeout_ms),
              [done = std::move(done)](const QList<QVariant>& arguments) {
                std::vector<InputMethodEntry> installed;
                if (!arguments.isEmpty()) {
                  for (const QStringList& members : StructureStringsOfArray(arguments.at(0))) {
                    EngineDesc desc;
                    if (ReadEngineDesc(members, &desc) && !IsKeyboardLayout(desc.name))
                      installed.push_back({desc.name, DisplayName(desc)});
                  }
                }
                done(installed);
              });
}

void IBusInputMethods::Activate(const QString& engine) {
  WhenConnected([this, engine](bool connected) {
    if (!connected) return;
    QDBusMessage call = kIBus.Call(QStringLiteral("SetGlobalEngine"));
    call << engine;
    connection_.send(call);
  });
}

void IBusInputMethods::ActivateAtExit(const QString& engine, int wait_ms) {
  if (!connected_.value_or(false)) return;
  QDBusMessage call = kIBus.Call(QStringLiteral("SetGlobalEngine"));
  call << engine;
  connection_.call(call, QDBus::Block, wait_ms);
}

}  // namespace desktop
