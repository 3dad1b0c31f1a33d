// Switches the input method as edit boxes gain and lose the focus, through the desktop's
// framework (ibus or fcitx5), and only where the user's locale is Chinese, Japanese or Korean.
// The engine on at start is read when the switcher is made; the user's input methods are
// listed once, at the first focus change. A box gaining the focus turns on the input method
// its ImeName names, or the start-up engine where none has that name; losing it turns the
// start-up engine on again; neither where ImeName names the start-up input method
// (EngineOnFocusGain, EngineOnFocusLoss). Nothing here waits for the framework: each switch is
// sent after the event being handled, in the order of the focus changes, and a framework that
// is missing, slow or failing changes nothing and shows nothing.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "desktop/InputMethodFramework.h"

namespace desktop {

class InputMethodSwitcher : public QObject {
  Q_OBJECT

 public:
  // Asks framework for the engine on now. With a null framework nothing ever switches.
  explicit InputMethodSwitcher(std::unique_ptr<InputMethodFramework> framework,
                               QObject* parent = nullptr);
  ~InputMethodSwitcher() override;

  // The framework of this desktop: none outside a Chinese, Japanese or Korean locale for
  // messages (rt::UserMessagesLocale); else ibus where QT_IM_MODULE is "ibus", fcitx5 where it is
  // "fcitx" or "fcitx5", and where it is unset ibus if an ibus-daemon runs, else fcitx5; none
  // otherwise.
  static std::unique_ptr<InputMethodFramework> DesktopFramework();

  // A box with ime_name gained or lost the focus. The switch follows the events being handled,
  // so that the framework has seen the focus move first (fcitx5 switches the input context
  // focused last).
  void FocusGained(const QString& ime_name);
  void FocusLost(const QString& ime_name);

 private:
  struct FocusChange {
    bool gained;
    QString ime_name;
  };
  void Add(FocusChange change);
  void Apply();

  std::unique_ptr<InputMethodFramework> framework_;
  bool startup_read_ = false;
  QString startup_engine_;
  enum class Listing { kNotAsked, kAsked, kDone } listing_ = Listing::kNotAsked;
  std::vector<InputMethodEntry> installed_;
  std::vector<FocusChange> waiting_;
  bool apply_posted_ = false;
};

}  // namespace desktop
