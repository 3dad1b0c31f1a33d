#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServer>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "desktop/IBusInputMethods.h"
#include "desktop/InputMethodSwitcher.h"

namespace desktop {
namespace {

const QString kNewZhuyin = QStringLiteral("中文 (繁體) - 新注音");

// Runs the event loop until done() holds; false after ten seconds, a fault here however loaded
// the machine.
bool Eventually(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(10000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

// Whether the event loop still runs: a zero-time timer fires.
bool LoopRuns() {
  bool fired = false;
  QTimer::singleShot(0, [&fired] { fired = true; });
  return Eventually([&fired] { return fired; });
}

// The environment of one test: ibus at address, no desktop that names GNOME, a session bus that
// cannot be reached (the shell is asked for there first).
class IBusEnvironment {
 public:
  explicit IBusEnvironment(const QString& address) {
    qputenv("IBUS_ADDRESS", address.toUtf8());
    qunsetenv("XDG_CURRENT_DESKTOP");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  }
  ~IBusEnvironment() { qunsetenv("IBUS_ADDRESS"); }
};

// An ibus-daemon's bus, enough of it for the switcher: Hello, the global engine (read and set)
// and the engines by name. While held, every call is kept unanswered, as a daemon stopped after
// the authentication (or by SIGSTOP) keeps it; released, the calls kept are answered in order.
class FakeIBus : public QDBusVirtualObject {
 public:
  explicit FakeIBus(const QString& address) : server_(address) {
    QObject::connect(&server_, &QDBusServer::newConnection, [this](QDBusConnection peer) {
      peer.registerVirtualObject(QStringLiteral("/org/freedesktop"), this,
                                 QDBusConnection::SubPath);
      peers_.append(peer.name());
    });
  }
  QString Address() const { return server_.address(); }
  bool Listening() const { return server_.isConnected(); }

  bool held = true;
  QStringList calls;        // every method called, in order
  QStringList set_engines;  // SetGlobalEngine's, as answered
  QString global_engine = QStringLiteral("xkb:us::eng");

  void Release() {
    held = false;
    std::vector<std::pair<QDBusMessage, QDBusConnection>> kept;
    kept.swap(kept_);
    for (const auto& [call, peer] : kept) Answer(call, peer);
  }

  // The daemon gone: every connection closed, nothing kept answered.
  void Close() {
    kept_.clear();
    for (const QString& peer : peers_) QDBusConnection::disconnectFromPeer(peer);
  }

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& call, const QDBusConnection& peer) override {
    calls.append(call.member());
    call.setDelayedReply(true);
    if (held)
      kept_.emplace_back(call, peer);
    else
      Answer(call, peer);
    return true;
  }

 private:
  void Answer(const QDBusMessage& call, QDBusConnection peer) {
    QDBusMessage reply = call.createReply();
    if (call.member() == QLatin1String("Hello")) {
      reply << QStringLiteral(":1.7");
    } else if (call.member() == QLatin1String("Get")) {
      reply << QVariant::fromValue(QDBusVariant(QVariant::fromValue(EngineDesc(global_engine))));
    } else if (call.member() == QLatin1String("SetGlobalEngine")) {
      global_engine = call.arguments().value(0).toString();
      set_engines.append(global_engine);
    } else if (call.member() == QLatin1String("GetEnginesByNames")) {
      QDBusArgument engines;
      engines.beginArray(QMetaType::fromType<QDBusVariant>());
      engines.endArray();
      reply << QVariant::fromValue(engines);
    }
    peer.send(reply);
  }
  // IBusEngineDesc as ibus sends it: type name, attachments, name, long name, description,
  // language.
  static QDBusArgument EngineDesc(const QString& name) {
    QDBusArgument desc;
    desc.beginStructure();
    desc << QStringLiteral("IBusEngineDesc");
    desc.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
    desc.endMap();
    desc << name << name << QString() << QStringLiteral("en");
    desc.endStructure();
    return desc;
  }

  QDBusServer server_;
  QStringList peers_;
  std::vector<std::pair<QDBusMessage, QDBusConnection>> kept_;
};

// A socket that accepts (the kernel does, into its backlog) and never speaks.
class MuteSocket {
 public:
  explicit MuteSocket(const QString& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::memcpy(address.sun_path, bytes.constData(), bytes.size());
    listening_ = fd_ >= 0 &&
                 ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 4) == 0;
  }
  ~MuteSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Listening() const { return listening_; }
  // Whether a client waits in the backlog.
  bool Knocked() const {
    pollfd wait{fd_, POLLIN, 0};
    return ::poll(&wait, 1, 0) == 1;
  }

 private:
  int fd_ = -1;
  bool listening_ = false;
};

// A socket that accepts and never speaks: the switcher's calls return at once, the loop runs,
// and the end returns.
TEST(IBusInputMethods, a_socket_that_never_speaks_holds_nothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("mute"));
  MuteSocket mute(path);
  ASSERT_TRUE(mute.Listening());
  IBusEnvironment environment(QStringLiteral("unix:path=") + path);
  auto ibus = IBusInputMethods::Connect();
  ASSERT_TRUE(ibus);
  bool answered = false;
  ibus->ReadStartupEngine([&answered](const QString&) { answered = true; });
  {
    InputMethodSwitcher switcher(IBusInputMethods::Connect());
    switcher.FocusGained(kNewZhuyin);
    switcher.FocusLost(kNewZhuyin);
    switcher.ApplicationLeft();
    EXPECT_TRUE(LoopRuns());
  }
  EXPECT_TRUE(mute.Knocked()) << "the daemon was tried";
  EXPECT_TRUE(LoopRuns());
  EXPECT_FALSE(answered) << "no answer made up";
  ibus.reset();
  EXPECT_TRUE(LoopRuns());
}

// A fake daemon listening in a folder of its own, and the program pointed at it alone.
class FakeIBusTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fake.Listening()); }
  QTemporaryDir dir;
  FakeIBus fake{QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("ibus"))};
  IBusEnvironment environment{fake.Address()};
};

// A daemon that authenticates and then stalls, before its Hello and again later: every call
// returns at once and waits, the loop runs meanwhile, and once the daemon answers the calls are
// answered in order, the switches made as asked. Its end while calls wait runs no callback.
TEST_F(FakeIBusTest, a_daemon_that_stalls_after_the_authentication_is_used_once_it_answers) {
  auto ibus = IBusInputMethods::Connect();
  ASSERT_TRUE(ibus);
  QStringList read;
  ibus->ReadStartupEngine([&read](const QString& engine) { read.append(engine); });
  ibus->Activate(QStringLiteral("libzhuyin"));
  ASSERT_TRUE(Eventually([this] { return !fake.calls.isEmpty(); })) << "authenticated";
  EXPECT_TRUE(LoopRuns());
  EXPECT_EQ(fake.calls, QStringList{"Hello"}) << "nothing sent before ibus's answer";
  EXPECT_TRUE(read.isEmpty());

  fake.Release();
  ASSERT_TRUE(Eventually([&] { return !read.isEmpty() && !fake.set_engines.isEmpty(); }));
  EXPECT_EQ(read, QStringList{"xkb:us::eng"});
  EXPECT_EQ(fake.set_engines, QStringList{"libzhuyin"});

  // Stopped again: the reading waits, however long, where a reading given up would look like no
  // engine at all.
  fake.held = true;
  ibus->ReadStartupEngine([&read](const QString& engine) { read.append(engine); });
  ibus->Activate(QStringLiteral("xkb:us::eng"));
  ASSERT_TRUE(Eventually([this] { return fake.calls.size() == 5; }))
      << fake.calls.join(' ').toStdString();
  EXPECT_TRUE(LoopRuns());
  EXPECT_EQ(read.size(), 1);
  fake.Release();
  ASSERT_TRUE(Eventually([&] { return read.size() == 2 && fake.set_engines.size() == 2; }));
  EXPECT_EQ(read.last(), "libzhuyin");
  EXPECT_EQ(fake.set_engines.last(), "xkb:us::eng");

  fake.held = true;
  bool late = false;
  ibus->ReadStartupEngine([&late](const QString&) { late = true; });
  ASSERT_TRUE(Eventually([this] { return fake.calls.size() == 6; }));
  ibus.reset();
  fake.Release();
  EXPECT_TRUE(LoopRuns());
  EXPECT_FALSE(late);
}

// A daemon that goes away while a reading waits: the reading, and every one after it, is answered
// with nothing.
TEST_F(FakeIBusTest, a_daemon_gone_while_a_reading_waits_answers_it_with_nothing) {
  auto ibus = IBusInputMethods::Connect();
  ASSERT_TRUE(ibus);
  fake.held = false;
  QStringList read;
  ibus->ReadStartupEngine([&read](const QString& engine) { read.append(engine); });
  ASSERT_TRUE(Eventually([&read] { return read.size() == 1; }));
  fake.held = true;
  ibus->ReadStartupEngine([&read](const QString& engine) { read.append(engine); });
  ASSERT_TRUE(Eventually([this] { return fake.calls.count("Get") == 2; }));
  fake.Close();
  ASSERT_TRUE(Eventually([&read] { return read.size() == 2; }));
  ibus->ReadStartupEngine([&read](const QString& engine) { read.append(engine); });
  ASSERT_TRUE(Eventually([&read] { return read.size() == 3; }));
  EXPECT_EQ(read, (QStringList{"xkb:us::eng", "", ""}));
}

// The switcher on such a daemon: its calls return while ibus says nothing, and once ibus answers
// it has read the user's engine.
TEST_F(FakeIBusTest, the_switcher_reads_the_engine_once_a_stalled_daemon_answers) {
  InputMethodSwitcher switcher(IBusInputMethods::Connect());
  switcher.FocusGained(kNewZhuyin);
  ASSERT_TRUE(Eventually([this] { return !fake.calls.isEmpty(); }));
  switcher.FocusLost(kNewZhuyin);
  EXPECT_TRUE(LoopRuns());
  EXPECT_EQ(fake.calls, QStringList{"Hello"});
  fake.Release();
  ASSERT_TRUE(Eventually([this] { return fake.calls.contains("Get"); }));
  EXPECT_TRUE(LoopRuns());
  EXPECT_TRUE(fake.set_engines.isEmpty()) << "the focus is on no box: nothing switched";
}

}  // namespace
}  // namespace desktop
