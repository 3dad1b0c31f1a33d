// ibus as an input-method framework, over its own D-Bus bus (the address from IBUS_ADDRESS, else
// from the file IBUS_ADDRESS_FILE names, else from the one ibus-daemon writes for the display
// under ~/.config/ibus/bus/). Its switches are global: the engine
// on is the engine of every program.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <memory>

#include "desktop/InputMethodFramework.h"

namespace desktop {

class IBusInputMethods : public QObject, public InputMethodFramework {
  Q_OBJECT

 public:
  // Null when no ibus-daemon is found. The connection is made here; no method is called yet.
  static std::unique_ptr<IBusInputMethods> Connect();
  ~IBusInputMethods() override;

  // The global engine.
  void ReadStartupEngine(std::function<void(const QString& engine)> done) override;
  // GNOME's input sources of type ibus, else ibus's preload-engines: ibus's engines only, the
  // xkb: ones being keyboard layouts. Each as "⟨language⟩ - ⟨long name⟩", the long name
  // translated in the engine's text domain.
  void ListInputMethods(
      std::function<void(const std::vector<InputMethodEntry>& installed)> done) override;
  // SetGlobalEngine.
  void Activate(const QString& engine) override;

  // The address of the running ibus-daemon, or "" when there is none.
  static QString Address();

 private:
  IBusInputMethods(const QDBusConnection& connection, const QString& name);

  QDBusConnection connection_;
  QString name_;
};

}  // namespace desktop
