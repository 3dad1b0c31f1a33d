// fcitx5 as an input-method framework, through its controller (org.fcitx.Fcitx.Controller1 at
// /controller on the session bus's org.fcitx.Fcitx5). Its switches apply to the input context
// focused last, and each input context keeps its own input method. So that a switch reaches
// this program's own input context and never one that took the focus in between (a window
// switched to while this program still handles a Tab), it is sent only once fcitx5 has said that
// the focused input context is this program's, on the connection of fcitx5's Qt module (named
// "fcitx"), in order after the module's own messages; without that module this program has no
// input context, and nothing is switched.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

#include "desktop/InputMethodFramework.h"

namespace desktop {

// Whether fcitx5's DebugInfo text names a focused input context of program (the executable's
// file name, as fcitx5's Qt module gives it): a line "  IC [⟨id⟩] program:⟨name⟩ … focus:1".
bool FocusedContextIsProgram(const QString& debug_info, const QString& program);

class Fcitx5InputMethods : public QObject, public InputMethodFramework {
  Q_OBJECT

 public:
  explicit Fcitx5InputMethods(const QDBusConnection& session_bus);

  // The current group's first item: what a newly focused window starts with.
  void ReadStartupEngine(std::function<void(const QString& engine)> done) override;
  // The current group's items other than its keyboard layouts (keyboard-…), each as
  // "⟨language⟩ - ⟨name⟩" from fcitx5's own list of input methods.
  void ListInputMethods(
      std::function<void(const std::vector<InputMethodEntry>& installed)> done) override;
  // SetCurrentIM, on the Qt module's connection, where this program's input context has the
  // focus (FocusedContextIsProgram).
  void Activate(const QString& engine) override;
  Framework Kind() const override { return Framework::kFcitx5; }

 private:
  // The current group's items, in order; not called when fcitx5 does not answer.
  void ReadGroupItems(std::function<void(const QStringList& items)> done);

  QDBusConnection bus_;
};

}  // namespace desktop
