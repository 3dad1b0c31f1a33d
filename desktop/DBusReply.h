// D-Bus as the desktop's clients use it: where their calls go, the answer taken when it comes
// (the event loop never waits for a reply), and the structures of strings the frameworks send.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QObject;
class QDBusMessage;
class QDBusPendingCall;

namespace desktop {

// Where a client's calls go: a service's bus name, an object's path and its interface, and how
// long an answer is waited for.
struct DBusEndpoint {
  QString service;
  QString path;
  QString interface;
  int timeout_ms;

  // A call of method that never starts the service: asked while it is not running, the bus
  // would start one of its own.
  QDBusMessage Call(const QString& method) const;
};

// Runs done with the reply's arguments once call is answered, or with none on an error or a
// timeout (a framework that is missing or fails looks like one that answers nothing). done runs
// on owner's thread, between two events, and never once owner is gone.
void OnDBusReply(QObject* owner, const QDBusPendingCall& call,
                 std::function<void(const QList<QVariant>&)> done);

// The members of the structure in value, in order, whatever variants wrap it: each string as
// it is, any other member as "" so that the strings after it keep their places. None when value
// is no structure.
QStringList StructureStrings(const QVariant& value);

// StructureStrings of each element of the array in value; none when value is no array.
QList<QStringList> StructureStringsOfArray(const QVariant& value);

}  // namespace desktop
