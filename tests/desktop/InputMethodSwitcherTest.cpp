#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/Fcitx5InputMethods.h"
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
  void ActivateAtExit(const QString& engine, int wait_ms) override {
    EXPECT_GT(wait_ms, 0);
    at_exit.append(engine);
  }
  QStringList at_exit;
  Framework Kind() const override { return kind; }
  Framework kind = Framework::kIBus;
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

// Focus changes made before a slow framework answers: once it does, the box with the focus then
// has what it would have had at once, and where the focus is on no box, or has left the
// application, nothing is switched (the user's engine stays as it is). The same holds while the
// engine another program had is read again on the way back.
TEST(InputMethodSwitcher, a_framework_that_answers_late_sees_only_where_the_focus_is_then) {
  enum Step { kGain, kLose, kLeave };
  struct Row {
    const char* name;
    std::vector<Step> steps;
    QStringList first_answers, read_again;
  };
  for (const Row& row :
       {Row{"still in the box", {kGain, kLose, kGain}, {"libzhuyin"}, {"libzhuyin"}},
        Row{"on the button", {kGain, kLose}, {}, {}},
        Row{"in another program", {kGain, kLose, kGain, kLeave}, {}, {}},
        Row{"back in the box", {kGain, kLeave, kGain}, {"libzhuyin"}, {"libzhuyin"}}}) {
    SCOPED_TRACE(row.name);
    QStringList activated;
    auto owned = std::make_unique<FakeFramework>(&activated);
    FakeFramework* framework = owned.get();
    InputMethodSwitcher switcher(std::move(owned));
    const auto take = [&switcher](const std::vector<Step>& steps) {
      for (Step step : steps) {
        if (step == kGain) switcher.FocusGained(kNewZhuyin);
        if (step == kLose) switcher.FocusLost(kNewZhuyin);
        if (step == kLeave) switcher.ApplicationLeft();
        ProcessEvents();
      }
    };
    take(row.steps);
    framework->listing(kInstalled);
    ProcessEvents();
    EXPECT_TRUE(activated.isEmpty()) << "the start-up engine is not known yet";
    framework->startup(QStringLiteral("xkb:us::eng"));
    ProcessEvents();
    EXPECT_EQ(activated, row.first_answers);

    // Left and back: the engine another program had is read again, and answers late.
    switcher.ApplicationLeft();
    ProcessEvents();
    activated.clear();
    framework->startup = nullptr;
    switcher.FocusGained(kNewZhuyin);
    ProcessEvents();
    ASSERT_TRUE(framework->startup);
    const auto read = framework->startup;
    framework->startup = nullptr;
    take(row.steps);
    EXPECT_FALSE(framework->startup) << "one reading at a time";
    read(QStringLiteral("xkb:de::deu"));
    ProcessEvents();
    EXPECT_EQ(activated, row.read_again);
  }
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

// The focus leaving the application: ibus's engine is every program's, so the one on before this
// program's first switch comes back, read again each time the program has the focus anew;
// fcitx5's switches were this program's own, and nothing is sent.
TEST(InputMethodSwitcher, gives_another_program_back_what_it_had) {
  QStringList activated;
  auto owned = std::make_unique<FakeFramework>(&activated);
  FakeFramework* framework = owned.get();
  InputMethodSwitcher switcher(std::move(owned));
  framework->startup(QStringLiteral("xkb:us::eng"));
  switcher.FocusGained(kNewZhuyin);
  framework->listing(kInstalled);
  switcher.ApplicationLeft();
  ProcessEvents();
  EXPECT_EQ(activated, (QStringList{"libzhuyin", "xkb:us::eng"}));

  // Another program turned Anthy on; back in a box, the engine on is read before the switch.
  activated.clear();
  framework->startup = nullptr;
  switcher.FocusGained(kNewZhuyin);
  ProcessEvents();
  EXPECT_TRUE(activated.isEmpty()) << "nothing before the engine on is known";
  ASSERT_TRUE(framework->startup);
  framework->startup(QStringLiteral("anthy"));
  switcher.FocusLost(kNewZhuyin);
  switcher.ApplicationLeft();
  ProcessEvents();
  EXPECT_EQ(activated, (QStringList{"libzhuyin", "xkb:us::eng", "anthy"}));

  // Left again with no switch in between: nothing to give back.
  activated.clear();
  switcher.ApplicationLeft();
  ProcessEvents();
  EXPECT_TRUE(activated.isEmpty());
}

// The process ends with a box's engine on: ibus's engine is given back, waited for, and nothing
// else; with no switch on, or with fcitx5's (this program's own), nothing is sent.
TEST(InputMethodSwitcher, gives_the_user_s_engine_back_as_the_application_ends) {
  struct Case {
    Framework kind;
    bool in_box;  // the focus is in a box whose engine is on
    QStringList at_exit;
  };
  const Case cases[] = {
      {Framework::kIBus, true, {"xkb:us::eng"}},
      {Framework::kIBus, false, {}},
      {Framework::kFcitx5, true, {}},
  };
  for (const Case& c : cases) {
    QStringList activated;
    auto owned = std::make_unique<FakeFramework>(&activated);
    FakeFramework* framework = owned.get();
    framework->kind = c.kind;
    InputMethodSwitcher switcher(std::move(owned));
    framework->startup(QStringLiteral("xkb:us::eng"));
    if (c.in_box) {
      switcher.FocusGained(kNewZhuyin);
      framework->listing({{"libzhuyin", kNewZhuyin}, {"chewing", kNewZhuyin}});
      ProcessEvents();
      ASSERT_FALSE(activated.isEmpty());
    }
    // The window's close, as the loop ends: its focus loss is never handled.
    switcher.FocusLost(kNewZhuyin);
    switcher.ApplicationLeft();
    activated.clear();
    framework->at_exit.clear();
    switcher.ApplicationEnded();
    EXPECT_EQ(framework->at_exit, c.at_exit)
        << "framework " << int(c.kind) << ", in a box " << c.in_box;
    EXPECT_TRUE(activated.isEmpty()) << "nothing but the engine given back, and that waited for";
    ProcessEvents();
    EXPECT_TRUE(activated.isEmpty()) << "no focus change is applied after the end";
  }
}

TEST(InputMethodSwitcher, sends_fcitx5_nothing_as_the_focus_leaves) {
  QStringList activated;
  auto owned = std::make_unique<FakeFramework>(&activated);
  FakeFramework* framework = owned.get();
  framework->kind = Framework::kFcitx5;
  const std::vector<InputMethodEntry> installed = {{"chewing", "中文 (繁體) - 新酷音"}};
  InputMethodSwitcher switcher(std::move(owned));
  framework->startup(QStringLiteral("keyboard-us"));
  switcher.FocusGained(kNewZhuyin);
  framework->listing(installed);
  switcher.ApplicationLeft();
  ProcessEvents();
  framework->startup = nullptr;
  switcher.FocusGained(kNewZhuyin);
  ProcessEvents();
  EXPECT_EQ(activated, (QStringList{"chewing", "chewing"}));
  EXPECT_FALSE(framework->startup) << "fcitx5's engine on is never read again";
}

TEST(InputMethodSwitcher, without_a_framework_switches_nothing_and_fails_nothing) {
  InputMethodSwitcher switcher(nullptr);
  switcher.FocusGained(kNewZhuyin);
  switcher.FocusLost(kNewZhuyin);
  ProcessEvents();
}

// fcitx5's own account of its input contexts decides whether a switch would reach this program.
TEST(Fcitx5InputMethods, switch_only_while_the_focused_input_context_is_this_program_s) {
  const QString ours = QStringLiteral(
      "Group [x11::2] has 2 InputContext(s)\n"
      "  IC [90e1] program:bmi frontend:dbus cap:6000800072 focus:1\n"
      "  IC [77aa] program:bmi-beside frontend:dbus cap:6000800072 focus:0\n"
      "Input Context without group\n");
  const QString theirs = QStringLiteral(
      "Group [x11::2] has 2 InputContext(s)\n"
      "  IC [90e1] program:bmi frontend:dbus cap:6000800072 focus:0\n"
      "  IC [77aa] program:bmi-beside frontend:dbus cap:6000800072 focus:1\n");
  EXPECT_TRUE(FocusedContextIsProgram(ours, QStringLiteral("bmi")));
  EXPECT_FALSE(FocusedContextIsProgram(theirs, QStringLiteral("bmi")));
  EXPECT_TRUE(FocusedContextIsProgram(theirs, QStringLiteral("bmi-beside")));
  EXPECT_FALSE(FocusedContextIsProgram(ours, QStringLiteral("bm"))) << "the whole name";
  EXPECT_FALSE(FocusedContextIsProgram(QString(), QStringLiteral("bmi")));
}

// Qt composes through the compositor's text-input on Wayland without a module of its own.
TEST(InputMethodSwitcher, composes_through_the_compositor_on_wayland_without_a_module) {
  struct Row {
    const char* platform;
    const char* module;
    bool compositor;
  };
  for (const Row& row :
       {Row{"wayland", "", true}, Row{"wayland-egl", "", true}, Row{"wayland", "wayland", true},
        Row{"wayland", "ibus", false}, Row{"wayland", "fcitx", false}, Row{"xcb", "", false},
        Row{"xcb", "ibus", false}, Row{"offscreen", "", false}})
    EXPECT_EQ(InputMethodSwitcher::ComposesThroughCompositor(QLatin1String(row.platform),
                                                             QLatin1String(row.module)),
              row.compositor)
        << row.platform << " " << row.module;
}

}  // namespace
}  // namespace desktop
