// The process's start-up around the main program, run in this process on the offscreen
// platform: the order of the start-up, the normal end, the two fatal boxes and their exit
// codes, and the missing display.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "BoxWatcher.h"
#include "app/Startup.h"
#include "assessment/NumberSettings.h"
#include "forms/TApplication.h"
#include "runtime/Exception.h"
#include "runtime/ExecutableName.h"
#include "runtime/HasX87.h"
#if BMI_HAS_X87
#include "runtime/X87Arith.h"
#endif
#include "tests/support/EnvironmentScope.h"

// Outside the anonymous namespace and exported (the executable is linked with its symbols
// exported), so that the address a box names can be looked up by name.
__attribute__((noinline)) void StartupTestRaiseConversionError() {
  throw rt::EConvertError("'x' is not a valid floating point value");
}

namespace {

using forms::Application;

// Every application object made in this process gets a watcher that answers its boxes; what
// they showed is kept here, beyond the application's end.
std::vector<SeenBox> g_seen;
bool g_application_alive_at_box = false;

// What the next application object's construction does inside Qt's constructor, before the
// program's own: where a stalled service would keep it.
std::function<void()> g_inside_qt_s_constructor;

void WatchEveryApplication() {
  if (g_inside_qt_s_constructor) std::exchange(g_inside_qt_s_constructor, nullptr)();
  auto* watcher = new BoxWatcher(&g_seen, [](QMessageBox* box) {
    g_application_alive_at_box = Application != nullptr;
    BoxWatcher::ClickOk(box);
  });
  watcher->setParent(QCoreApplication::instance());
}

class FailingForm : public QWidget {
 public:
  explicit FailingForm(QWidget* parent) : QWidget(parent) { StartupTestRaiseConversionError(); }
};
FailingForm* Failing = nullptr;

QWidget* Plain = nullptr;

// Whether an offset in this executable lies in StartupTestRaiseConversionError. Unoptimised
// builds keep EConvertError's inherited constructor out of line, and then the address the error
// notes is in that constructor, one call short of the raising function.
bool IsInRaiseConversionError(std::uintptr_t offset) {
  Dl_info self{};
  if (dladdr(reinterpret_cast<const void*>(&StartupTestRaiseConversionError), &self) == 0)
    return false;
  Dl_info at{};
  const auto* address = static_cast<const char*>(self.dli_fbase) + offset;
  if (dladdr(address, &at) == 0 || at.dli_sname == nullptr) return false;
  const std::string name = at.dli_sname;
  return name.find("StartupTestRaiseConversionError") != std::string::npos ||
         name.find("EConvertErrorC") != std::string::npos;
}

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    g_application_alive_at_box = false;
  }
  int Run(const app::Step& main_program, const app::Step& more = {}) {
    return app::Start(argc_, argv_, main_program, more);
  }

 private:
  int argc_ = 1;
  char arg0_[16] = "startup_tests";
  char* argv_[2] = {arg0_, nullptr};
};

TEST_F(Startup, a_normal_run_sets_up_in_order_and_ends_with_0_after_the_window_is_gone) {
  bool checked = false;
  bool application_alive_when_window_destroyed = false;
  const int code = Run([&] {
    EXPECT_EQ(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), "0");
    EXPECT_EQ(QGuiApplication::desktopFileName(), QString::fromLatin1(app::kDesktopFileName));
    ASSERT_NE(Application, nullptr);
    EXPECT_EQ(Application->Title(), QStringLiteral("Startup"));
#if BMI_HAS_X87
    EXPECT_EQ(rt::X87Arith::ControlWord() & rt::X87Arith::kControlMask,
              rt::X87Arith::kControlWord & rt::X87Arith::kControlMask);
#endif
    // The settings change re-reads the number settings (the C locale's "." here).
    bmi::DecimalSymbol = 'x';
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
    EXPECT_EQ(bmi::DecimalSymbol, '.');

    Application->Initialize();
    Application->CreateForm(Plain);
    QObject::connect(Plain, &QObject::destroyed,
                     [&] { application_alive_when_window_destroyed = Application != nullptr; });
    QTimer::singleShot(20, Plain, [] { Plain->close(); });
    Application->Run();
    Application->DestroyForms();
    checked = true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(application_alive_when_window_destroyed);
  EXPECT_EQ(Application, nullptr);
  EXPECT_TRUE(g_seen.empty());
}

// Qt's constructors may wait for good (Qt's ibus module on a stopped ibus) before the
// application object exists: a signal then ends the loop as soon as it runs, or, where Qt never
// returns, the process with 0 all the same.
TEST_F(Startup, an_ending_signal_inside_qt_s_constructor_ends_the_process_with_0) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    g_inside_qt_s_constructor = [signal_number] { raise(signal_number); };
    bool terminated = false;
    const int code = Run([&terminated] {
      Application->CreateForm(Plain);
      Application->Run();
      terminated = Application->Terminated();
      Application->DestroyForms();
    });
    EXPECT_EQ(code, 0) << "signal " << signal_number;
    EXPECT_TRUE(terminated) << "signal " << signal_number;
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        g_inside_qt_s_constructor = [] {
          raise(SIGTERM);
          for (int i = 0; i < 10; ++i) sleep(1);  // Qt stands still meanwhile
        };
        Run([] {});
      },
      testing::ExitedWithCode(0), "");
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(Startup, an_error_escaping_the_main_program_shows_the_application_error_box_and_gives_1) {
  bool ran_on = false;
  const int code = Run([&ran_on] {
    Application->Initialize();
    Application->CreateForm(Failing);
    ran_on = true;
  });
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(ran_on);
  EXPECT_EQ(Failing, nullptr);
  ASSERT_EQ(g_seen.size(), 1u);
  const SeenBox& box = g_seen[0];
  EXPECT_EQ(box.caption, QStringLiteral("Application Error"));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_TRUE(box.only_ok);
  EXPECT_EQ(box.text_format, Qt::PlainText);
  EXPECT_EQ(box.modality, Qt::ApplicationModal);
  EXPECT_FALSE(box.owner_active_window);
  EXPECT_TRUE(g_application_alive_at_box);  // shown before the shutdown

  const QRegularExpression format(
      QStringLiteral("^Exception EConvertError in module (.+) at ([0-9A-F]{8})\\.\\n"
                     "'x' is not a valid floating point value\\.$"));
  const QRegularExpressionMatch match = format.match(box.text);
  ASSERT_TRUE(match.hasMatch()) << box.text.toStdString();
  EXPECT_EQ(match.captured(1).toStdString(), "Startup.tests");
  EXPECT_TRUE(IsInRaiseConversionError(match.captured(2).toULongLong(nullptr, 16)))
      << box.text.toStdString();
}

TEST_F(Startup, a_failing_start_up_step_shows_the_runtime_error_box_and_gives_217) {
  bool main_ran = false;
  const int code = Run([&main_ran] { main_ran = true; }, [] { StartupTestRaiseConversionError(); });
  EXPECT_EQ(code, 217);
  EXPECT_FALSE(main_ran);
  ASSERT_EQ(g_seen.size(), 1u);
  const SeenBox& box = g_seen[0];
  EXPECT_EQ(box.caption, QStringLiteral("Error"));
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_TRUE(box.only_ok);
  EXPECT_FALSE(box.owner_active_window);
  // What was set up is torn down before the box.
  EXPECT_FALSE(g_application_alive_at_box);
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("^Runtime error 217 at ([0-9A-F]{8})$")).match(box.text);
  ASSERT_TRUE(match.hasMatch()) << box.text.toStdString();
  EXPECT_TRUE(IsInRaiseConversionError(match.captured(1).toULongLong(nullptr, 16)));
}

TEST_F(Startup, no_display_ends_with_a_message_on_standard_error_and_217) {
  const std::string empty_runtime_dir =
      (std::filesystem::temp_directory_path() / "bmi-startup-test-no-wayland").string();
  std::filesystem::create_directories(empty_runtime_dir);
  const char* const no_display =
      "no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so there is no screen to show the "
      "window on";
  // Each line names only the window systems that were tried, and why each failed.
  const struct {
    const char* platform;
    const char* display;
    const char* wayland;
    const char* says;
    bool runtime_dir = true;  // else no XDG_RUNTIME_DIR at all
  } cases[] = {
      {nullptr, nullptr, nullptr, no_display},
      {"xcb", nullptr, nullptr, no_display},
      {nullptr, ":473", nullptr, "cannot open a display: the X server \":473\" does not answer"},
      {"wayland", nullptr, "wayland-473",
       "cannot open a display: the Wayland compositor \"wayland-473\" does not answer"},
      // Wayland asked for, with an X server named too: the X server was not tried.
      {"wayland", ":473", nullptr,
       "cannot open a display: the Wayland compositor \"wayland-0\" does not answer"},
      {"xcb", nullptr, "wayland-473",
       "cannot open a display: there is no X server, as DISPLAY is not set"},
      {"wayland;xcb", ":473", "wayland-473",
       "cannot open a display: the X server \":473\" does not answer; the Wayland compositor "
       "\"wayland-473\" does not answer"},
      // libwayland, asked without a runtime folder, would print a line of its own first.
      {nullptr, nullptr, nullptr, no_display, false},
      {"wayland", nullptr, "wayland-473",
       "cannot open a display: the Wayland compositor \"wayland-473\" cannot be reached, as "
       "XDG_RUNTIME_DIR is not set",
       false},
  };
  for (const auto& c : cases) {
    bmi::test::EnvironmentScope environment;
    environment.Set("QT_QPA_PLATFORM", c.platform);
    environment.Set("DISPLAY", c.display);
    environment.Set("WAYLAND_DISPLAY", c.wayland);
    environment.Set("XDG_RUNTIME_DIR", c.runtime_dir ? empty_runtime_dir.c_str() : nullptr);
    bool main_ran = false;
    testing::internal::CaptureStderr();
    const int code = Run([&main_ran] { main_ran = true; });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 217) << said;
    EXPECT_FALSE(main_ran);
    // One line, the program's own.
    EXPECT_EQ(said, std::string("Startup.tests: ") + c.says + "\n");
  }
  EXPECT_TRUE(g_seen.empty());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qAddPreRoutine(WatchEveryApplication);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
