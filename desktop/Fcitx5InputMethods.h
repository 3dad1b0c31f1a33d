// fcitx5 as an input-method framework, through its controller (org.fcitx.Fcitx.Controller1 at
// /controller on the session bus's org.fcitx.Fcitx5). Its switches apply to the input context
// focused last, which fcitx5-qt keeps one of per window.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

#include "desktop/InputMethodFramework.h"

namespace desktop {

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
  // SetCurrentIM.
  void Activate(const QString& engine) override;

 private:
  // The current group's items, in order; not called when fcitx5 does not answer.
  void ReadGroupItems(std::function<void(const QStringList& items)> done);

  QDBusConnection bus_;
};

}  // namespace desktop
