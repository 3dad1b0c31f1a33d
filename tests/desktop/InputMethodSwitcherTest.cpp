#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/InputMethodSwitcher.h"

namespace desktop {
namespace {

// A framework whose answers the test gives when it likes, recording every switch.
struct FakeFramework : InputMethodFramework {
  std::function<void(const QString&)> startup;
  std::function<void(const std::vector<InputMethodEntry>&)> listing;
  int listings = 0;
  QStringList* activated;

  explicit FakeFramework(QStringList* log) : activated(log) {}
  void ReadStartupEngine(std::function<void(const QString&)> done) override { startup = done; }
  void ListInputMethods(std::function<void(const std::vector<InputMethodEntry>&)> done) override {
    ++listings;
    listing = done;
  }
  void Activate(const QString& engine) override { activated->append(engine); }
};

const QString kNewZhuyin = QStringLiteral("中文 (繁體) - 新注音");
const std::vector<InputMethodEntry> kInstalled = {{"libzhuyin", kNewZhuyin}};

void ProcessEvents() { QCoreApplication::processEvents(); }

TEST(InputMethodSwitcher, switches_after_the_event_in_the_order_of_the_focus_changes) {
  QStringList activated;
  auto owned = std::make_unique<FakeFramework>(&activated);
  FakeFramework* framework = owned.get();
  InputMethodSwitcher switcher(std::move(owned));
  ASSERT_TRUE(framework->startup);
  framework->startup(QStringLiteral("xkb:us::eng"));
  EXPECT_EQ(framework->listings, 0) << "listed only once a focus change needs it";

  switcher.FocusGained(kNewZhuyin);
  ASSERT_EQ(framework->listings, 1);
  framework->listing(kInstalled);
  EXPECT_TRUE(activated.isEmpty()) << "nothing before the event in hand is done";
  ProcessEvents();
  EXPECT_EQ(activated, QStringList{"libzhuyin"});

  // Tab from one box to the next: off, then on again, once the events are done.
  switcher.FocusLost(kNewZhuyin);
  switcher.FocusGained(kNewZhuyin);
  EXPECT_EQ(activated.size(), 1);
  ProcessEvents();
  EXPECT_EQ(activated, (QStringList{"libzhuyin", "xkb:us::eng", "libzhuyin"}));
  switcher.FocusLost(kNewZhuyin);
  ProcessEvents();
  EXPECT_EQ(activated.last(), "xkb:us::eng");
  EXPECT_EQ(framework->listings, 1);
}

TEST(InputMethodSwitcher, focus_changes_wait_for_a_slow_framework_and_then_apply_in_order) {
  QStringList activated;
  auto owned = std::make_unique<FakeFramework>(&activated);
  FakeFramework* framework = owned.get();
  InputMethodSwitcher switcher(std::move(owned));
  switcher.FocusGained(kNewZhuyin);
  switcher.FocusLost(kNewZhuyin);
  switcher.FocusGained(kNewZhuyin);
  ProcessEvents();
  framework->listing(kInstalled);
  ProcessEvents();
  EXPECT_TRUE(activated.isEmpty()) << "the start-up engine is not known yet";
  framework->startup(QStringLiteral("xkb:us::eng"));
  EXPECT_EQ(activated, (QStringList{"libzhuyin", "xkb:us::eng", "libzhuyin"}));
}

TEST(InputMethodSwitcher, a_framework_that_answers_nothing_switches_nothing) {
  QStringList activated;
  auto owned = std::make_unique<FakeFramework>(&activated);
  FakeFramework* framework = owned.get();
  InputMethodSwitcher switcher(std::move(owned));
  framework->startup(QString());
  switcher.FocusGained(kNewZhuyin);
  framework->listing({});
  switcher.FocusLost(kNewZhuyin);
  ProcessEvents();
  EXPECT_TRUE(activated.isEmpty());
}

TEST(InputMethodSwitcher, without_a_framework_switches_nothing_and_fails_nothing) {
  InputMethodSwitcher switcher(nullptr);
  switcher.FocusGained(kNewZhuyin);
  switcher.FocusLost(kNewZhuyin);
  ProcessEvents();
}

}  // namespace
}  // namespace desktop
