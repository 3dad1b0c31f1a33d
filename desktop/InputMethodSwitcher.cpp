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
  const QString module = qEnvironmentVariable("QT_IM_MODULE").toLower();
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

void InputMethodSwitcher::FocusGained(const QString& ime_name) { Add({true, ime_name}); }

void InputMethodSwitcher::FocusLost(const QString& ime_name) { Add({false, ime_name}); }

void InputMethodSwitcher::Add(FocusChange change) {
  if (!framework_) return;
  waiting_.push_back(std::move(change));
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

void InputMethodSwitcher::Apply() {
  // Until the start-up engine and the list are known, the focus changes wait, in order.
  if (!startup_read_ || listing_ != Listing::kDone || apply_posted_) return;
  std::vector<FocusChange> changes;
  changes.swap(waiting_);
  for (const FocusChange& change : changes) {
    const QString engine = change.gained
                               ? EngineOnFocusGain(change.ime_name, startup_engine_, installed_)
                               : EngineOnFocusLoss(change.ime_name, startup_engine_, installed_);
    if (!engine.isEmpty()) framework_->Activate(engine);
  }
}

}  // namespace desktop
