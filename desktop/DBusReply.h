// The answer to a D-Bus call, taken when it comes: the event loop never waits for a reply.
#pragma once

#include <QList>
#include <QVariant>
#include <functional>

class QObject;
class QDBusPendingCall;

namespace desktop {

// Runs done with the reply's arguments once call is answered, or with none on an error or a
// timeout (a framework that is missing or fails looks like one that answers nothing). done runs
// on owner's thread, between two events, and never once owner is gone.
void OnDBusReply(QObject* owner, const QDBusPendingCall& call,
                 std::function<void(const QList<QVariant>&)> done);

}  // namespace desktop
