#include "desktop/InputMethodSwitcher.h"

#include <QDBusConnection>
#include <QMetaObject>

#include "desktop/Fcitx5InputMethods.h"
#include "desktop/IBusInputMethods.h"
#include "desktop/InputMethodNames.h"
#include "runtime/UserLocale.h"

namespace desktop {

InputMethodSwitcher::InputMethodSwitcher(std::unique_ptr<InputMethodFramework> framework,
                                         QObject* parent)
    : QObject(parent), framework_(std::move(framework)) {
  if (!framework_) return;
  framework_->ReadStartupEngine([this](const QString& engine) {
    startup_engine_ = engine;
    outside_engine_ = engine;
    startup_read_ = true;
    Apply();
  });
}

InputMethodSwitcher::~InputMethodSwitcher() {
  // The framework goes first: no answer reaches a switcher half destroyed.
  framework_.reset();
}

std::unique_ptr<InputMethodFramework> InputMethodSwitcher::DesktopFramework() {
  if (!IsEastAsianLocale(QString::fromStdString(rt::UserMessagesLocale()))) return nullptr;
  const QString module = QtInputModule();
  const bool fcitx = module == QLatin1String("fcitx") || module == QLatin1String("fcitx5");
  if (module == QLatin1String("ibus") || module.isEmpty()) {
    if (auto ibus = IBusInputMethods::Connect()) return ibus;
  }
  if (fcitx || module.isEmpty()) {
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) return std::make_unique<Fcitx5InputMethods>(session);
  }
  return nullptr;
}

QString InputMethodSwitcher::QtInputModule() {
  return qEnvironmentVariable("QT_IM_MODULE").toLower();
}

bool InputMethodSwitcher::ComposesThroughCompositor(const QString& platform_name,
                                                    const QString& im_module) {
  return platform_name.startsWith(QLatin1String("wayland")) &&
         (im_module.isEmpty() || im_module == QLatin1String("wayland"));
}

void InputMethodSwitcher::FocusGained(const QString& ime_name) { Add({Change::kGained, ime_name}); }

void InputMethodSwitcher::FocusLost(const QString& ime_name) { Add({Change::kLost, ime_name}); }

void InputMethodSwitcher::ApplicationLeft() { Add({Change::kLeft, QString()}); }

void InputMethodSwitcher::ApplicationEnded() {
  waiting_.clear();
  if (framework_ && framework_->Kind() == Framework::kIBus && switched_ &&
      outside_ == Outside::kKnown && !outside_engine_.isEmpty())
    framework_->ActivateAtExit(outside_engine_, kExitWaitMs);
  switched_ = false;
}

void InputMethodSwitcher::Add(FocusChange change) {
  if (!framework_) return;
  // While the framework's answers are awaited nothing of this program's is on: it switches only
  // with them, and gave its last switch back as the focus left. Only the newest change then
  // matters, a loss not even that (it has nothing to undo): what the user expects once the
  // framework answers, however late, is the box with the focus then as it would have been at
  // once, or the engine left as it is. No history of focus changes is replayed.
  const bool awaits = AwaitsFramework();
  if (awaits) waiting_.clear();
  if (!awaits || change.change != Change::kLost) waiting_.push_back(std::move(change));
  if (listing_ == Listing::kNotAsked) {
    listing_ = Listing::kAsked;
    framework_->ListInputMethods([this](const std::vector<InputMethodEntry>& installed) {
      installed_ = installed;
      listing_ = Listing::kDone;
      Apply();
    });
  }
  if (!apply_posted_) {
    apply_posted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          apply_posted_ = false;
          Apply();
        },
        Qt::QueuedConnection);
  }
}

bool InputMethodSwitcher::Switch(const QString& engine) {
  if (framework_->Kind() == Framework::kIBus && outside_ != Outside::kKnown) {
    if (outside_ == Outside::kUnknown) {
      outside_ = Outside::kReading;
      framework_->ReadStartupEngine([this](const QString& on) {
        outside_engine_ = on;
        outside_ = Outside::kKnown;
        Apply();
      });
    }
    return false;
  }
  framework_->Activate(engine);
  switched_ = true;
  return true;
}

bool InputMethodSwitcher::AwaitsFramework() const {
  return !startup_read_ || listing_ != Listing::kDone || outside_ == Outside::kReading;
}

void InputMethodSwitcher::Apply() {
  // Until the start-up engine and the list are known, the focus changes wait, in order.
  if (!startup_read_ || listing_ != Listing::kDone || apply_posted_) return;
  while (!waiting_.empty()) {
    const FocusChange& next = waiting_.front();
    if (next.change == Change::kLeft) {
      // fcitx5's switches were this program's input context's alone: nothing to give back.
      if (framework_->Kind() == Framework::kIBus && switched_ && outside_ == Outside::kKnown &&
          !outside_engine_.isEmpty())
        framework_->Activate(outside_engine_);
      switched_ = false;
      if (outside_ == Outside::kKnown) outside_ = Outside::kUnknown;
    } else {
      const std::vector<QString> stand_ins = StandInEngines(next.ime_name, framework_->Kind());
      const QString engine =
          next.change == Change::kGained
              ? EngineOnFocusGain(next.ime_name, startup_engine_, installed_, stand_ins)
              : EngineOnFocusLoss(next.ime_name, startup_engine_, installed_, stand_ins);
      if (!engine.isEmpty() && !Switch(engine)) return;  // resumed once the reading is done
    }
    waiting_.erase(waiting_.begin());
  }
}

}  // namespace desktop
