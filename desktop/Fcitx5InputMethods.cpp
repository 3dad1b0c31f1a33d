#include "desktop/Fcitx5InputMethods.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QHash>
#include <QStringList>

#include "desktop/DBusReply.h"
#include "desktop/DesktopTexts.h"

namespace desktop {

namespace {

const QString kService = QStringLiteral("org.fcitx.Fcitx5");
const QString kPath = QStringLiteral("/controller");
const QString kInterface = QStringLiteral("org.fcitx.Fcitx.Controller1");
constexpr int kTimeoutMs = 3000;

QDBusMessage Call(const QString& method) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  // Asked while fcitx5 is not running, the bus would start one of its own.
  call.setAutoStartService(false);
  return call;
}

// The strings of each structure in an array of structures of strings (and a boolean, skipped).
QList<QStringList> StringStructs(const QVariant& value) {
  QList<QStringList> result;
  if (value.userType() != qMetaTypeId<QDBusArgument>()) return result;
  const QDBusArgument array = value.value<QDBusArgument>();
  if (array.currentType() != QDBusArgument::ArrayType) return result;
  array.beginArray();
  while (!array.atEnd()) {
    if (array.currentType() != QDBusArgument::StructureType) {
      array.asVariant();
      continue;
    }
    QStringList fields;
    array.beginStructure();
    while (!array.atEnd()) {
      if (array.currentSignature() == QLatin1String("s")) {
        QString s;
        array >> s;
        fields.append(s);
      } else {
        array.asVariant();
      }
    }
    array.endStructure();
    result.append(fields);
  }
  array.endArray();
  return result;
}

bool IsKeyboardLayout(const QString& engine) {
  return engine.startsWith(QLatin1String("keyboard-"));
}

}  // namespace

Fcitx5InputMethods::Fcitx5InputMethods(const QDBusConnection& session_bus) : bus_(session_bus) {}

void Fcitx5InputMethods::ReadGroupItems(std::function<void(const QStringList& items)> done) {
  OnDBusReply(this, bus_.asyncCall(Call(QStringLiteral("CurrentInputMethodGroup")), kTimeoutMs),
              [this, done = std::move(done)](const QList<QVariant>& arguments) mutable {
                if (arguments.isEmpty()) {
                  done({});
                  return;
                }
                QDBusMessage info = Call(QStringLiteral("InputMethodGroupInfo"));
                info << arguments.at(0).toString();
                // The answer: the group's default layout, then its items (name, layout).
                OnDBusReply(this, bus_.asyncCall(info, kTimeoutMs),
                            [done = std::move(done)](const QList<QVariant>& group) {
                              if (group.size() < 2) {
                                done({});
                                return;
                              }
                              QStringList items;
                              for (const QStringList& item : StringStructs(group.at(1)))
                                if (!item.isEmpty()) items.append(item.at(0));
                              done(items);
                            });
              });
}

void Fcitx5InputMethods::ReadStartupEngine(std::function<void(const QString& engine)> done) {
  ReadGroupItems([done = std::move(done)](const QStringList& items) { done(items.value(0)); });
}

void Fcitx5InputMethods::ListInputMethods(
    std::function<void(const std::vector<InputMethodEntry>& installed)> done) {
  ReadGroupItems([this, done = std::move(done)](const QStringList& items) mutable {
    // Each known input method: unique name, name, native name, icon, label, language code.
    OnDBusReply(this, bus_.asyncCall(Call(QStringLiteral("AvailableInputMethods")), kTimeoutMs),
                [items, done = std::move(done)](const QList<QVariant>& arguments) {
                  QHash<QString, QStringList> known;
                  if (!arguments.isEmpty())
                    for (const QStringList& entry : StringStructs(arguments.at(0)))
                      if (entry.size() >= 6) known.insert(entry.at(0), entry);
                  std::vector<InputMethodEntry> installed;
                  for (const QString& item : items) {
                    const auto found = known.constFind(item);
                    if (IsKeyboardLayout(item) || found == known.constEnd()) continue;
                    const QString language = LanguageDisplayName(found->at(5), LanguageName);
                    installed.push_back({item, InputMethodDisplayName(language, found->at(1))});
                  }
                  done(installed);
                });
  });
}

void Fcitx5InputMethods::Activate(const QString& engine) {
  QDBusMessage call = Call(QStringLiteral("SetCurrentIM"));
  call << engine;
  bus_.send(call);
}

}  // namespace desktop
