// ibus as an input-method framework, over its own D-Bus bus (the address from IBUS_ADDRESS, else
// from the file IBUS_ADDRESS_FILE names, else from the one ibus-daemon writes for the display
// under ~/.config/ibus/bus/). Its switches are global: the engine on is the engine of every
// program. Nothing here waits for ibus: the daemon is first heard to answer on a socket of our
// own, then connected to with its handshake (authentication, Hello) answered as it comes, and
// every call is asynchronous and waits for its answer however long ibus takes. A daemon that is
// stopped, or a socket that accepts and never speaks, leaves the requests waiting and never holds
// the event loop; one that answers later is then used as if it had answered at once; one that
// goes away or fails answers them with nothing.
// Where gnome-shell manages the input sources (XDG_CURRENT_DESKTOP names GNOME, or the shell
// owns org.gnome.Shell on the session bus) nothing is connected either: the shell never follows
// an engine a program sets, and switches ibus back on its own.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/InputMethodFramework.h"

namespace desktop {

class IBusInputMethods : public QObject, public InputMethodFramework {
  Q_OBJECT

 public:
  // Null when no ibus-daemon is found. The connection starts here and returns at once; requests
  // made until it is up wait for it.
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
  // SetGlobalEngine, waited for its reply (wait_ms at most).
  void ActivateAtExit(const QString& engine, int wait_ms) override;
  Framework Kind() const override { return Framework::kIBus; }

  // The address of the running ibus-daemon, or "" when there is none.
  static QString Address();

 private:
  explicit IBusInputMethods(const QString& address);
  // Runs call once the connection is made, or with false once it is given up.
  void WhenConnected(std::function<void(bool connected)> call);
  void Probed(bool answered);
  // Opens the connection where usable: the socket is connected there and then, and ibus's
  // answers to the handshake are taken as they come.
  void Open(bool usable);
  void Connected(bool usable);
  void ReadGlobalEngine(std::function<void(const QString& engine)> done);
  void ListEngines(std::function<void(const std::vector<InputMethodEntry>& installed)> done);

  QString address_;
  QDBusConnection connection_;
  bool opened_ = false;
  std::optional<bool> connected_;
  std::vector<std::function<void(bool)>> waiting_;
  int probe_fd_ = -1;
  bool probed_ = false;
};

}  // namespace desktop
