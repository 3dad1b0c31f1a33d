/*
 * Helpers for asynchronous D-Bus calls: calls that never start their service, replies passed to a
 * callback, and the string structures in their arguments, each read through AsArgument, which
 * unwraps variants and checks the type first.
 */
#include "desktop/DBusReply.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QObject>
#include <utility>

namespace desktop {

namespace {

// value as a D-Bus argument of type, its variants unwrapped; an empty one, which reads as at its
// end, when it is of another type. Read only through const: the other members write.
QDBusArgument AsArgument(QVariant value, QDBusArgument::ElementType type) {
  // One variant may wrap another, so unwrapping goes on until none is left.
  while (value.userType() == qMetaTypeId<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  if (value.userType() != qMetaTypeId<QDBusArgument>()) return {};
  QDBusArgument arg = value.value<QDBusArgument>();
  return std::as_const(arg).currentType() == type ? arg : QDBusArgument();
}

}  // namespace

QDBusMessage DBusEndpoint::Call(const QString& method) const {
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
  call.setAutoStartService(false);
  return call;
}

void OnDBusReply(QObject* owner, const QDBusPendingCall& call,
                 std::function<void(const QList<QVariant>&)> done) {
  // The watcher is owner's child, and owner is the connection's context: both go with owner, so
  // done never runs after it.
  auto* watcher = new QDBusPendingCallWatcher(call, owner);
  QObject::connect(
      watcher, &QDBusPendingCallWatcher::finished, owner,
      [done = std::move(done)](QDBusPendingCallWatcher* w) {
        // Deleted later, not now, because its reply is still read below.
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        // An error or a timeout arrives as an ErrorMessage, which gives done an empty list.
        done(reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QList<QVariant>());
      });
}

QStringList StructureStrings(const QVariant& value) {
  const QDBusArgument arg = AsArgument(value, QDBusArgument::StructureType);
  if (arg.currentType() != QDBusArgument::StructureType) return {};
  QStringList members;
  arg.beginStructure();
  while (!arg.atEnd()) {
    if (arg.currentSignature() == QLatin1String("s")) {
      QString s;
      arg >> s;
      members.append(s);
    } else {
      // A member that is no string must still be consumed, else atEnd would never become true.
      arg.asVariant();
      members.append(QString());
    }
  }
  arg.endStructure();
  return members;
}

QList<QStringList> StructureStringsOfArray(const QVariant& value) {
  const QDBusArgument array = AsArgument(value, QDBusArgument::ArrayType);
  if (array.currentType() != QDBusArgument::ArrayType) return {};
  QList<QStringList> elements;
  // An element that is no structure gives an empty list at its place, so indexes stay aligned with
  // the array.
  array.beginArray();
  while (!array.atEnd()) elements.append(StructureStrings(array.asVariant()));
  array.endArray();
  return elements;
}

}  // namespace desktop
