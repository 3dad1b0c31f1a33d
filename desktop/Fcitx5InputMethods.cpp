/*
 * Reads fcitx5's current group and installed input methods through its controller on the session
 * bus, and switches engines. Each read is a chain of asynchronous calls: CurrentInputMethodGroup
 * gives the group's name, InputMethodGroupInfo its items, and ListInputMethods adds
 * AvailableInputMethods to name them. Every callback runs once, with empty results when any step
 * fails.
 */
#include "desktop/Fcitx5InputMethods.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include "desktop/DBusReply.h"
#include "desktop/DesktopTexts.h"

namespace desktop {

namespace {

const DBusEndpoint kController{QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
                               QStringLiteral("org.fcitx.Fcitx.Controller1"), 3000};

bool IsKeyboardLayout(const QString& engine) {
  return engine.startsWith(QLatin1String("keyboard-"));
}

}  // namespace

// Checks fcitx5's DebugInfo text for a focused input context of program: "IC [1] program:bmi
// frontend:dbus focus:1" with program "bmi" gives true.
bool FocusedContextIsProgram(const QString& debug_info, const QString& program) {
  // The spaces around the name keep "bmi" from matching "bmi2" or "xbmi".
  const QString name = QStringLiteral(" program:") + program + u' ';
  for (QStringView line : QStringView(debug_info).split(u'\n')) {
    line = line.trimmed();
    if (line.startsWith(u"IC [") && line.contains(name) && line.endsWith(u" focus:1")) return true;
  }
  return false;
}

Fcitx5InputMethods::Fcitx5InputMethods(const QDBusConnection& session_bus) : bus_(session_bus) {}

void Fcitx5InputMethods::ReadGroupItems(std::function<void(const QStringList& items)> done) {
  OnDBusReply(this,
              bus_.asyncCall(kController.Call(QStringLiteral("CurrentInputMethodGroup")),
                             kController.timeout_ms),
              [this, done = std::move(done)](const QList<QVariant>& arguments) mutable {
                // No group name: done still runs, with no items.
                if (arguments.isEmpty()) {
                  done({});
                  return;
                }
                QDBusMessage info = kController.Call(QStringLiteral("InputMethodGroupInfo"));
                info << arguments.at(0).toString();
                // The answer: the group's default layout, then its items (name, layout).
                OnDBusReply(this, bus_.asyncCall(info, kController.timeout_ms),
                            [done = std::move(done)](const QList<QVariant>& group) {
                              if (group.size() < 2) {
                                done({});
                                return;
                              }
                              QStringList items;
                              // Each item is (name, layout); only the name is kept, and empty
                              // structures are skipped.
                              for (const QStringList& item : StructureStringsOfArray(group.at(1)))
                                if (!item.isEmpty()) items.append(item.at(0));
                              done(items);
                            });
              });
}

void Fcitx5InputMethods::ReadStartupEngine(std::function<void(const QString& engine)> done) {
  // The group's first item, or "" when the group is empty or unreadable.
  ReadGroupItems([done = std::move(done)](const QStringList& items) { done(items.value(0)); });
}

void Fcitx5InputMethods::ListInputMethods(
    std::function<void(const std::vector<InputMethodEntry>& installed)> done) {
  ReadGroupItems([this, done = std::move(done)](const QStringList& items) mutable {
    // Each known input method: unique name, name, native name, icon, label, language code.
    OnDBusReply(this,
                bus_.asyncCall(kController.Call(QStringLiteral("AvailableInputMethods")),
                               kController.timeout_ms),
                [items, done = std::move(done)](const QList<QVariant>& arguments) {
                  // Each entry, keyed by its unique name, needs all six members, since the
                  // language code is the sixth.
                  QHash<QString, QStringList> known;
                  if (!arguments.isEmpty())
                    for (const QStringList& entry : StructureStringsOfArray(arguments.at(0)))
                      if (entry.size() >= 6) known.insert(entry.at(0), entry);
                  std::vector<InputMethodEntry> installed;
                  for (const QString& item : items) {
                    const auto found = known.constFind(item);
                    // Keyboard layouts and items fcitx5 does not list as available are left out.
                    if (IsKeyboardLayout(item) || found == known.constEnd()) continue;
                    const QString language = LanguageDisplayName(found->at(5), LanguageName);
                    installed.push_back({item, InputMethodDisplayName(language, found->at(1))});
                  }
                  done(installed);
                });
  });
}

void Fcitx5InputMethods::Activate(const QString& engine) {
  // A connection already opened under the name "fcitx"; without one, nothing is switched.
  const QDBusConnection own(QStringLiteral("fcitx"));
  if (!own.isConnected()) return;
  // Each answer comes in the order of the questions, so the switches keep theirs.
  OnDBusReply(
      this, own.asyncCall(kController.Call(QStringLiteral("DebugInfo")), kController.timeout_ms),
      [engine](const QList<QVariant>& arguments) {
        // The name fcitx5 reports as program is compared with this executable's file name.
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        if (arguments.isEmpty() || !FocusedContextIsProgram(arguments.at(0).toString(), program))
          return;
        QDBusMessage call = kController.Call(QStringLiteral("SetCurrentIM"));
        call << engine;
        // Sent without waiting for an answer.
        QDBusConnection(QStringLiteral("fcitx")).send(call);
      });
}

}  // namespace desktop
