// Switches the input method as edit boxes gain and lose the focus, through the desktop's
// framework (ibus or fcitx5), and only where the user's locale is Chinese, Japanese or Korean.
// The rule, stated here alone: a box's ImeName names the input method installed under that
// display name, else the framework's engines that stand for its kind (StandInEngines: for a
// Zhuyin name ibus's libzhuyin then chewing, fcitx5's zhuyin then chewing), else none. A box
// gaining the focus turns that input method on, or the engine on at start where there is none;
// losing it turns the start-up engine on again; neither where the name names the start-up input
// method, nor where the user has no input method at all (EngineOnFocusGain, EngineOnFocusLoss).
// Nothing reaches another program: no switch follows the focus out of the application; ibus's
// engines being every program's, the engine on before the application's first switch is turned
// on again as the application loses the focus; fcitx5's switches go to this program's own input
// context alone. The engine on at start is read when the switcher is made; the user's input
// methods are listed once, at the first focus change. Nothing here waits for the framework:
// each switch is sent after the event being handled, in the order of the focus changes, and a
// framework that is missing, slow or failing changes nothing and shows nothing. While its answers
// are awaited only the last focus change is kept: a framework that answers late gives the box
// with the focus then what it would have had at once, and leaves the engine as it is where the
// focus has left the application.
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
  // messages (rt::UserMessagesLocale); else ibus where QT_IM_MODULE is "ibus", fcitx5 where it
  // is "fcitx" or "fcitx5", and where it is unset ibus if an ibus-daemon runs, else fcitx5;
  // none otherwise.
  static std::unique_ptr<InputMethodFramework> DesktopFramework();

  // Whether Qt composes through the compositor's text-input protocol rather than a framework's
  // own module (ibus, fcitx5): on Wayland (platform_name "wayland", "wayland-egl") where
  // QT_IM_MODULE (im_module) is unset or "wayland". Qt 6.4 has no text-input-v3, which
  // gnome-shell alone speaks, so there it composes so on GNOME only with a module; Qt 6.8 does
  // without one. Under text-input the compositor keeps the engine's composition across a focus
  // change inside the window: a box that ended it itself would see it again in the next box.
  static bool ComposesThroughCompositor(const QString& platform_name, const QString& im_module);
  // QT_IM_MODULE, lower-cased; "" where unset.
  static QString QtInputModule();

  // A box with ime_name gained or lost the focus inside the application. The switch follows
  // the events being handled, so that the framework has seen the focus move first.
  void FocusGained(const QString& ime_name);
  void FocusLost(const QString& ime_name);
  // The focus went to another program, or to none: with ibus, the engine on before this
  // program's first switch since it last had the focus is turned on again.
  void ApplicationLeft();
  // The application's event loop is over and the process is ending, however (its window
  // closed, an ending signal, the session's end): with ibus, where a switch of this program's
  // is on, the engine on before it is turned on again now, waited for at most kExitWaitMs. The
  // user's engine is every program's and must outlive this one; the focus changes still waiting
  // are dropped.
  void ApplicationEnded();
  static constexpr int kExitWaitMs = 500;

 private:
  enum class Change { kGained, kLost, kLeft };
  struct FocusChange {
    Change change;
    QString ime_name;
  };
  void Add(FocusChange change);
  void Apply();
  // The engine on at start, the user's input methods, or (ibus) the engine another program had,
  // is being read: the focus changes wait.
  bool AwaitsFramework() const;
  // Turns engine on, once the engine another program had is known where engines are global;
  // false while that is being read.
  bool Switch(const QString& engine);

  std::unique_ptr<InputMethodFramework> framework_;
  bool startup_read_ = false;
  QString startup_engine_;
  enum class Listing { kNotAsked, kAsked, kDone } listing_ = Listing::kNotAsked;
  std::vector<InputMethodEntry> installed_;
  std::vector<FocusChange> waiting_;
  bool apply_posted_ = false;
  // ibus: the engine on when this program took the focus, to be given back; unknown (being read,
  // or not yet asked) after the focus has left.
  enum class Outside { kUnknown, kReading, kKnown } outside_ = Outside::kKnown;
  QString outside_engine_;
  bool switched_ = false;  // since the application took the focus
};

}  // namespace desktop
