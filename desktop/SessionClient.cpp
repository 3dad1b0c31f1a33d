#include "desktop/SessionClient.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QGuiApplication>
#include <QSessionManager>

#include "desktop/DBusReply.h"

namespace desktop {

namespace {

const QString kManager = QStringLiteral("org.gnome.SessionManager");
const QString kClientInterface = QStringLiteral("org.gnome.SessionManager.ClientPrivate");
// The manager waits for the answer; a hung one must not keep the program from ending.
constexpr int kAnswerTimeoutMs = 1000;

}  // namespace

SessionClient::SessionClient(const QString& app_id, QObject* parent) : QObject(parent) {
  // Qt asks XSMP for a restart "if running" unless told otherwise at each save.
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionClient::NeverRestart);
  connect(qGuiApp, &QGuiApplication::saveStateRequest, this, &SessionClient::NeverRestart);
  Register(app_id);
}

void SessionClient::NeverRestart(QSessionManager& manager) {
  manager.setRestartHint(QSessionManager::RestartNever);
}

void SessionClient::Register(const QString& app_id) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kManager, QStringLiteral("/org/gnome/SessionManager"),
                                     kManager, QStringLiteral("RegisterClient"));
  call << app_id << qEnvironmentVariable("DESKTOP_AUTOSTART_ID");
  // Nothing is to be started for us: no session manager, no registration.
  call.setAutoStartService(false);
  const QDBusPendingCall pending = bus.asyncCall(call);
  // The answered call names its sender, the manager's unique name.
  OnDBusReply(this, pending, [this, pending](const QList<QVariant>& reply) {
    if (!reply.isEmpty())
      OnRegistered(pending.reply().service(), reply.constFirst().value<QDBusObjectPath>().path());
  });
}

void SessionClient::OnRegistered(const QString& manager, const QString& client_path) {
  if (client_path.isEmpty()) return;
  // From the manager's unique name where the reply names its sender: no look-up of the owner of
  // its well-known one. Qt 6.8 leaves a reply's sender empty; the well-known name, whose owner
  // Qt then follows, reaches the same manager.
  manager_ = manager.isEmpty() ? kManager : manager;
  client_path_ = client_path;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.connect(manager_, client_path_, kClientInterface, QStringLiteral("QueryEndSession"), this,
              SLOT(OnQueryEndSession(uint)));
  bus.connect(manager_, client_path_, kClientInterface, QStringLiteral("EndSession"), this,
              SLOT(OnEndSession(uint)));
  bus.connect(manager_, client_path_, kClientInterface, QStringLiteral("Stop"), this,
              SLOT(OnStop()));
  // CancelEndSession needs no answer: nothing was held back for the end.
}

void SessionClient::OnQueryEndSession(uint) { AnswerYes(nullptr); }

void SessionClient::OnEndSession(uint) { AnswerYes(&SessionClient::End); }

void SessionClient::OnStop() { End(); }

void SessionClient::AnswerYes(void (SessionClient::*then)()) {
  QDBusMessage call = QDBusMessage::createMethodCall(manager_, client_path_, kClientInterface,
                                                     QStringLiteral("EndSessionResponse"));
  call << true << QString();
  OnDBusReply(this, QDBusConnection::sessionBus().asyncCall(call, kAnswerTimeoutMs),
              [this, then](const QList<QVariant>&) {
                if (then) (this->*then)();
              });
}

void SessionClient::End() {
  if (ended_) return;
  ended_ = true;
  emit Ended();
}

}  // namespace desktop
