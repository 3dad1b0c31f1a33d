// What the input-method switcher needs of a framework (ibus, fcitx5). Every request returns at
// once; its answer comes later, between two events, through the callback: when the framework
// answers (ibus: however late), with nothing ("", no entries) when it fails or is gone, or
// (fcitx5) has not answered within a few seconds. No callback runs once the framework is
// destroyed.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "desktop/InputMethodNames.h"

namespace desktop {

class InputMethodFramework {
 public:
  virtual ~InputMethodFramework() = default;

  // The engine on now: its id ("xkb:us::eng", "keyboard-us", "libzhuyin"), or "" when the
  // framework cannot say. Asked at start, and with ibus again before the first switch after the
  // focus has come back from another program.
  virtual void ReadStartupEngine(std::function<void(const QString& engine)> done) = 0;

  // The user's own input methods, keyboard layouts left out, each under its display name
  // ("中文 (繁體) - 新注音"); none when the framework cannot say.
  virtual void ListInputMethods(
      std::function<void(const std::vector<InputMethodEntry>& installed)> done) = 0;

  // Turns engine on; nothing is reported back.
  virtual void Activate(const QString& engine) = 0;

  // Turns engine on as the process ends, once its event loop is over and no answer could be
  // taken later: the request is sent at once and waited for until the framework has it, or at
  // most wait_ms (a framework that is stopped then gets it when it resumes). Nothing where the
  // framework is not connected, as nothing of the process's can be on then.
  virtual void ActivateAtExit(const QString& engine, int wait_ms) {
    (void)wait_ms;
    Activate(engine);
  }

  // Which framework this is: its engines that stand in for a name (StandInEngines), and
  // whether an engine turned on is every program's (ibus) or this program's own (fcitx5).
  virtual Framework Kind() const = 0;
};

}  // namespace desktop
