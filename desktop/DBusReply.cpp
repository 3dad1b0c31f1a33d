#include "desktop/DBusReply.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <utility>

namespace desktop {

void OnDBusReply(QObject* owner, const QDBusPendingCall& call,
                 std::function<void(const QList<QVariant>&)> done) {
  auto* watcher = new QDBusPendingCallWatcher(call, owner);
  QObject::connect(
      watcher, &QDBusPendingCallWatcher::finished, owner,
      [done = std::move(done)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        done(reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QList<QVariant>());
      });
}

}  // namespace desktop
