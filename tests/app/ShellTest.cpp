// The application object on the offscreen platform: the error report and its box, the forms
// it owns, the run of the loop and the ways it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QClipboard>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "BoxWatcher.h"
#include "assessment/NumberSettings.h"
#include "forms/ErrorReport.h"
#include "forms/TApplication.h"
#include "runtime/Exception.h"
#include "runtime/HasX87.h"
#include "runtime/StartupShowCommand.h"
#include "runtime/UserLocale.h"
#include "tests/support/EnvironmentScope.h"
#if BMI_HAS_X87
#include "runtime/X87Arith.h"
#endif

namespace {

using forms::Application;

// A window with a button whose click runs a test's handler inside the guard, as the form
// library's buttons do, and an edit box the handler may write to.
class ProbeForm : public QWidget {
 public:
  explicit ProbeForm(QWidget* parent = nullptr) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    edit = new QLineEdit(QStringLiteral("before"), this);
    button = new QPushButton(QStringLiteral("Button1"), this);
    layout->addWidget(edit);
    layout->addWidget(button);
    setWindowTitle(QStringLiteral("q5"));
    connect(button, &QPushButton::clicked, this, [this] {
      forms::Guarded([this] {
        if (on_click) on_click(*this);
      });
    });
    if (constructing) constructing(this);
  }
  QLineEdit* edit;
  QPushButton* button;
  std::function<void(ProbeForm&)> on_click;
  static inline std::function<void(ProbeForm*)> constructing;
};

ProbeForm* Probe = nullptr;

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::SetStartupShowCommand(rt::kShowDefault);
    application_ = std::make_unique<forms::TApplication>(argc_, argv_);
  }
  void TearDown() override {
    application_.reset();
    ProbeForm::constructing = nullptr;
    rt::SetStartupShowCommand(rt::kShowDefault);
  }

  // The probe as the main window, shown and active, with the focus on its button.
  ProbeForm& ShownProbe() {
    Application->CreateForm(Probe);
    Probe->show();
    Probe->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Probe));
    Probe->button->setFocus();
    return *Probe;
  }

  static void Press(QPushButton* button) { QTest::keyClick(button, Qt::Key_Space); }

  // The window system hands the activation back a moment after the box has gone.
  static bool FocusReturnsTo(QWidget* widget) {
    return WaitUntil([widget] { return QApplication::focusWidget() == widget; });
  }

 private:
  int argc_ = 1;
  char arg0_[16] = "shell_tests";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<forms::TApplication> application_;
};

TEST_F(Shell, an_error_from_a_handler_shows_one_box_with_the_title_stop_icon_and_ok) {
  ProbeForm& form = ShownProbe();
  form.on_click = [](ProbeForm& f) {
    throw rt::EConvertError("'abc' is not a valid floating point value");
    f.edit->setText(QStringLiteral("after"));
  };
  BoxWatcher watcher;
  Press(form.button);
  ASSERT_EQ(watcher.seen.size(), 1u);
  const SeenBox& box = watcher.seen[0];
  EXPECT_EQ(box.text, QStringLiteral("'abc' is not a valid floating point value."));
  // The test executable is ErrorBox.tests, so the title is "Errorbox".
  EXPECT_EQ(box.caption, QStringLiteral("Errorbox"));
  EXPECT_EQ(Application->Title(), QStringLiteral("Errorbox"));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_TRUE(box.only_ok);
  EXPECT_EQ(box.text_format, Qt::PlainText);
  EXPECT_EQ(box.modality, Qt::ApplicationModal);
  EXPECT_TRUE(box.owner_active_window);
  // The steps after the failing one never ran; the window is usable and has its focus back.
  EXPECT_EQ(form.edit->text(), QStringLiteral("before"));
  EXPECT_TRUE(form.isEnabled());
  EXPECT_TRUE(FocusReturnsTo(form.button));
  EXPECT_EQ(QApplication::activeWindow(), &form);
}

TEST_F(Shell, a_text_with_markup_is_shown_as_it_is) {
  ProbeForm& form = ShownProbe();
  form.on_click = [](ProbeForm&) {
    throw rt::EConvertError("'<b>x</b>' is not a valid floating point value");
  };
  BoxWatcher watcher;
  Press(form.button);
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0].text,
            QStringLiteral("'<b>x</b>' is not a valid floating point value."));
  EXPECT_EQ(watcher.seen[0].text_format, Qt::PlainText);
}

TEST_F(Shell, two_failing_presses_give_two_boxes_each_answered_on_its_own) {
  ProbeForm& form = ShownProbe();
  int presses = 0;
  form.on_click = [&presses](ProbeForm&) {
    ++presses;
    throw rt::EZeroDivide("Floating point division by zero");
  };
  BoxWatcher watcher;
  Press(form.button);
  EXPECT_TRUE(FocusReturnsTo(form.button));
  Press(form.button);
  EXPECT_EQ(presses, 2);
  ASSERT_EQ(watcher.seen.size(), 2u);
  for (const SeenBox& box : watcher.seen)
    EXPECT_EQ(box.text, QStringLiteral("Floating point division by zero."));
  EXPECT_TRUE(FocusReturnsTo(form.button));
}

// Where each character of text lands, laid out as a label lays out a paragraph of its own: the
// direction taken from the text itself.
std::vector<qreal> VisualX(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setTextDirection(Qt::LayoutDirectionAuto);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(10000);
  layout.endLayout();
  std::vector<qreal> x;
  for (qsizetype i = 0; i <= text.size(); ++i) x.push_back(line.cursorToX(int(i)));
  return x;
}

TEST_F(Shell, quoted_right_to_left_text_leaves_the_sentence_reading_left_to_right) {
  const QString sentence = QStringLiteral("' is not a valid floating point value");
  const QString quoted[] = {
      QStringLiteral("\u202E70 kg"),               // a right-to-left override
      QStringLiteral("\u0633\u0644\u0627\u0645"),  // Arabic
      QStringLiteral("70 \u05E7\u05F4\u05D2"),     // Hebrew after digits
      QStringLiteral("abc"),
      // The user's own directional controls, which must not reach past the quotes: a pop of
      // the isolate around the quoted text, then an override; embeddings and isolates left open
      // or closed too often.
      QStringLiteral("x\u2069\u202Eabc"),
      QStringLiteral("\u2069\u2069\u2069\u202Eabc"),
      QStringLiteral("\u202B\u202Dabc"),
      QStringLiteral("abc\u202C\u202C\u2069\u202E"),
      QStringLiteral("\u2067\u2066\u2068abc"),
  };
  for (const QString& user_text : quoted) {
    const QString message = u'\'' + user_text + sentence;
    QString shown;
    QFont font;
    BoxWatcher watcher([&](QMessageBox* box) {
      shown = box->text();
      font = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font();
      BoxWatcher::ClickOk(box);
    });
    forms::ReportError(std::make_exception_ptr(rt::EConvertError(message.toStdString())));
    ASSERT_EQ(watcher.seen.size(), 1u);
    // Ctrl+C copies the message itself.
    EXPECT_EQ(watcher.seen[0].text, message + u'.');
    // On screen the quotes and the sentence run left to right, the user's text between them.
    const std::vector<qreal> x = VisualX(shown, font);
    const qsizetype open = shown.indexOf(u'\'');
    const qsizetype tail = shown.lastIndexOf(sentence);
    ASSERT_GE(open, 0);
    ASSERT_GT(tail, open);
    // (Positions next to the isolate are where its runs meet, so the checks start one past.)
    for (qsizetype i = tail + 1; i < shown.size(); ++i)
      EXPECT_LT(x[i], x[i + 1]) << "character " << i << " of the sentence, after "
                                << user_text.toStdString();
    // The user's last character that shows (format characters such as an override do not).
    qsizetype last = user_text.size() - 1;
    while (last > 0 && user_text[last].category() == QChar::Other_Format) --last;
    const qsizetype user = shown.indexOf(user_text[last]);
    ASSERT_GT(user, open) << user_text.toStdString();
    EXPECT_LT(x[open], x[user]) << user_text.toStdString();
    EXPECT_LT(x[user], x[tail + 1]) << user_text.toStdString();
  }
}

TEST_F(Shell, an_error_while_a_box_is_up_gets_a_second_box_over_the_first) {
  ProbeForm& form = ShownProbe();
  form.on_click = [](ProbeForm&) { throw rt::EZeroDivide("Floating point division by zero"); };
  std::vector<QMessageBox*> shown;
  BoxWatcher watcher([&shown](QMessageBox* box) {
    shown.push_back(box);
    if (shown.size() != 1) {
      BoxWatcher::ClickOk(box);
      return;
    }
    // The first box's loop delivers a message whose handling fails: a box of its own, over it.
    QTimer::singleShot(0, box, [box] {
      forms::ReportError(std::make_exception_ptr(rt::EOverflow("Floating point overflow")));
      BoxWatcher::ClickOk(box);
    });
  });
  Press(form.button);
  ASSERT_EQ(watcher.seen.size(), 2u);
  EXPECT_EQ(watcher.seen[0].text, QStringLiteral("Floating point division by zero."));
  EXPECT_EQ(watcher.seen[1].text, QStringLiteral("Floating point overflow."));
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_TRUE(FocusReturnsTo(form.button));
  // And the next error gets its box as before.
  Press(form.button);
  ASSERT_EQ(watcher.seen.size(), 3u);
  EXPECT_EQ(watcher.seen[2].text, QStringLiteral("Floating point division by zero."));
}

TEST_F(Shell, an_abort_shows_nothing_and_ends_the_handler) {
  ProbeForm& form = ShownProbe();
  form.on_click = [](ProbeForm& f) {
    throw rt::EAbort("");
    f.edit->setText(QStringLiteral("after"));
  };
  BoxWatcher watcher;
  Press(form.button);
  QTest::qWait(50);
  EXPECT_TRUE(watcher.seen.empty());
  EXPECT_EQ(form.edit->text(), QStringLiteral("before"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Shell, errors_that_are_not_the_program_s_own_are_shown_with_their_text) {
  BoxWatcher watcher;
  forms::ReportError(std::make_exception_ptr(std::runtime_error("disk on fire")));
  forms::ReportError(std::make_exception_ptr(42));
  ASSERT_EQ(watcher.seen.size(), 2u);
  EXPECT_EQ(watcher.seen[0].text, QStringLiteral("disk on fire."));
  EXPECT_EQ(watcher.seen[1].text, QStringLiteral("Unknown error."));
}

#if BMI_HAS_X87
TEST_F(Shell, the_floating_point_environment_is_reset_after_an_error) {
  ProbeForm& form = ShownProbe();
  form.on_click = [](ProbeForm&) {
    // A handler that leaves another rounding mode and a raised flag behind.
    rt::X87Arith::SetControlWord(0x0F7F);
    rt::X87Arith::Div(rt::X87Arith::FromDouble(1.0), rt::X87Arith::FromDouble(0.0));
    throw rt::EZeroDivide("Floating point division by zero");
  };
  BoxWatcher watcher;
  Press(form.button);
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(rt::X87Arith::ControlWord() & rt::X87Arith::kControlMask,
            rt::X87Arith::kControlWord & rt::X87Arith::kControlMask);
  EXPECT_EQ(rt::X87Arith::Flags(), 0u);
}
#endif

TEST_F(Shell, ctrl_c_in_the_box_copies_its_text) {
  QGuiApplication::clipboard()->setText(QStringLiteral("old"));
  QString copied;
  BoxWatcher watcher([&copied](QMessageBox* box) {
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    copied = QGuiApplication::clipboard()->text();
    BoxWatcher::ClickOk(box);
  });
  forms::ReportError(std::make_exception_ptr(rt::EOverflow("Floating point overflow")));
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(copied, QStringLiteral("Floating point overflow."));
}

TEST_F(Shell, an_error_that_reaches_the_event_dispatch_is_still_reported) {
  // Nothing of ours should let an error out of a handler; the dispatch catches it all the same.
  struct Thrower : QObject {
    bool event(QEvent* e) override {
      if (e->type() == QEvent::User) throw rt::EInvalidOp("Invalid floating point operation");
      return QObject::event(e);
    }
  } thrower;
  BoxWatcher watcher;
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&thrower, &event);
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0].text, QStringLiteral("Invalid floating point operation."));
}

TEST_F(Shell, initialize_runs_the_start_up_hook_once_and_without_one_runs_nothing) {
  Application->Initialize();  // an empty hook would throw std::bad_function_call
  int runs = 0;
  Application->OnInitialize = [&runs] { ++runs; };
  EXPECT_EQ(runs, 0);
  Application->Initialize();
  EXPECT_EQ(runs, 1);
}

TEST_F(Shell, the_first_form_created_is_the_main_window_and_owned_to_the_end) {
  bool set_before_constructor = false;
  ProbeForm::constructing = [&set_before_constructor](ProbeForm* self) {
    set_before_constructor = Probe == self;
  };
  Application->CreateForm(Probe);
  EXPECT_TRUE(set_before_constructor);
  ProbeForm::constructing = nullptr;
  ProbeForm* second = nullptr;
  Application->CreateForm(second);
  EXPECT_EQ(Application->MainForm(), Probe);
  EXPECT_EQ(Probe->windowIconText(), Application->Title());
  QPointer<ProbeForm> main = Probe;
  QPointer<ProbeForm> other = second;
  Application->DestroyForms();
  EXPECT_TRUE(main.isNull());
  EXPECT_TRUE(other.isNull());
}

TEST_F(Shell, a_form_that_fails_to_construct_leaves_its_reference_empty) {
  ProbeForm::constructing = [](ProbeForm*) { throw rt::EConvertError("layout"); };
  Probe = reinterpret_cast<ProbeForm*>(0x1);
  EXPECT_THROW(Application->CreateForm(Probe), rt::EConvertError);
  EXPECT_EQ(Probe, nullptr);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(Shell, closing_the_main_window_ends_the_loop_with_zero_and_keeps_the_window_until_shutdown) {
  Application->CreateForm(Probe);
  QTimer::singleShot(20, Probe, [] { Probe->close(); });
  QPointer<ProbeForm> main = Probe;
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(main.isNull());
  Application->DestroyForms();
  EXPECT_TRUE(main.isNull());
}

TEST_F(Shell, a_main_window_that_deletes_itself_on_close_still_ends_the_loop) {
  Application->CreateForm(Probe);
  Probe->setAttribute(Qt::WA_DeleteOnClose);
  QTimer::singleShot(20, Probe, [] { Probe->close(); });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_TRUE(Application->Terminated());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Application->DestroyForms();  // must not touch the form that is gone
}

TEST_F(Shell, closing_another_window_does_not_end_the_loop) {
  Application->CreateForm(Probe);
  ProbeForm* other = nullptr;
  Application->CreateForm(other);
  other->show();
  bool still_running = false;
  QTimer::singleShot(20, other, [other] { other->close(); });
  QTimer::singleShot(80, Probe, [&still_running] {
    still_running = !Application->Terminated();
    Probe->close();
  });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_TRUE(still_running);
}

TEST_F(Shell, the_start_up_show_command_sets_the_main_window_s_state) {
  const struct {
    int command;
    Qt::WindowStates state;
  } cases[] = {
      {rt::kShowDefault, Qt::WindowNoState},
      {rt::kShowNormal, Qt::WindowNoState},
      {rt::kShowMaximized, Qt::WindowMaximized},
      {rt::kShowMinNoActive, Qt::WindowMinimized},
      {2, Qt::WindowNoState},  // other minimising commands change nothing
  };
  for (const auto& c : cases) {
    rt::SetStartupShowCommand(c.command);
    Application->CreateForm(Probe);
    Qt::WindowStates state;
    bool visible = false;
    QTimer::singleShot(20, Probe, [&] {
      state = Probe->windowState();
      visible = Probe->isVisible();
      Probe->close();
    });
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_EQ(state, c.state) << c.command;
    EXPECT_TRUE(visible) << c.command;
    Application->DestroyForms();
    // A fresh application for the next command: a terminated one stays terminated.
    TearDown();
    SetUp();
  }
}

TEST_F(Shell, sigterm_sighup_and_sigint_end_the_loop_without_a_question) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    Application->CreateForm(Probe);
    BoxWatcher watcher;
    QTimer::singleShot(20, Probe, [signal_number] { raise(signal_number); });
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(watcher.seen.empty());
    TearDown();
    SetUp();
  }
}

// A loop that never takes the signal (stuck, as where Qt waits on a thread that never started)
// does not keep the process alive: it ends with 0 all the same.
TEST_F(Shell, a_signal_the_loop_never_takes_still_ends_the_process_with_0) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signal_number : {SIGTERM, SIGINT}) {
    EXPECT_EXIT(
        {
          Application->CreateForm(Probe);
          QTimer::singleShot(20, Probe, [signal_number] {
            raise(signal_number);
            for (int i = 0; i < 10; ++i) sleep(1);  // the loop stands still meanwhile
          });
          Application->Run();
        },
        testing::ExitedWithCode(0), "")
        << "signal " << signal_number;
  }
}

TEST_F(Shell, a_signal_while_a_box_is_up_ends_the_box_and_the_loop) {
  ProbeForm& form = ShownProbe();
  form.on_click = [](ProbeForm&) {
    throw rt::EConvertError("'' is not a valid floating point value");
  };
  BoxWatcher watcher([](QMessageBox*) { raise(SIGTERM); });
  QTimer::singleShot(20, &form, [&form] { Press(form.button); });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_EQ(watcher.seen.size(), 1u);
}

TEST_F(Shell, the_session_s_end_ends_the_loop) {
  // Qt's session management delivers the session manager's "die" as a Quit event.
  Application->CreateForm(Probe);
  QTimer::singleShot(20, Probe,
                     [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(Shell, a_locale_change_runs_the_settings_handlers_and_a_failing_one_is_reported) {
  int runs = 0;
  Application->AddSettingsChangeHandler([&runs] { ++runs; });
  Application->AddSettingsChangeHandler([] { throw rt::EConvertError("settings"); });
  Application->AddSettingsChangeHandler([&runs] { ++runs; });
  BoxWatcher watcher;
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(qApp, &change);
  EXPECT_EQ(runs, 2);
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0].text, QStringLiteral("settings."));
}

TEST_F(Shell, the_application_carries_the_embedded_icon_sizes_and_the_title_as_its_name) {
  // Smallest first: on X11 the order decides which sizes reach the window manager.
  QList<QSize> expected;
  for (int side : {BMI_EMBEDDED_ICON_SIZES}) expected.append(QSize(side, side));
  EXPECT_EQ(QApplication::windowIcon().availableSizes(), expected);
  // X11's WM_CLASS is made from it.
  EXPECT_EQ(QCoreApplication::applicationName(), Application->Title());
}

// Run with LANG=zh_TW.UTF-8 (a test of its own): Qt's texts follow the desktop's language, the
// program's message does not.
TEST_F(Shell, InTraditionalChinese_the_box_s_button_says_que_ding_and_the_message_stays) {
  BoxWatcher watcher;
  forms::ReportError(
      std::make_exception_ptr(rt::EConvertError("'abc' is not a valid floating point value")));
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0].ok_text, QStringLiteral("確定"));
  EXPECT_EQ(watcher.seen[0].text, QStringLiteral("'abc' is not a valid floating point value."));
}

// The libraries of the process now, from its memory map.
std::string MappedFiles() {
  std::ifstream maps("/proc/self/maps");
  return std::string(std::istreambuf_iterator<char>(maps), {});
}

// The desktop's services wait for the window's first frame. A press before them starts them
// before it is handled: it runs with the number format of the start, and the desktop's format is
// watched from then on, so a change of Plasma's Formats right after the press reaches the next
// one (were the watch started only after the change, it would never be noticed). GIO comes with
// the services, and wayland-client never off Wayland.
TEST_F(Shell, a_press_before_the_services_starts_them_first_and_runs_with_the_start_s_format) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("bmi-shell-services-" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / "locales");
  const std::string locales = (home / "locales").string();
  const std::string localedef = "localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8";
  ASSERT_EQ(std::system((localedef + " >/dev/null 2>&1").c_str()) & 0xff00, 0) << localedef;
  const auto write_formats = [&home](const char* locale) {
    const std::filesystem::path next = home / "plasma-localerc.new";
    std::ofstream(next) << "[Formats]\nLC_NUMERIC=" << locale << "\n";
    // As Plasma does: a new file renamed over the old.
    std::filesystem::rename(next, home / "plasma-localerc");
  };
  write_formats("C.UTF-8");
  bmi::test::EnvironmentScope environment({"LC_ALL", "LC_NUMERIC"});
  environment.Set("LANG", "C.UTF-8");
  environment.Set("LOCPATH", locales.c_str());
  environment.Set("XDG_CONFIG_HOME", home.string().c_str());
  environment.Set("XDG_CURRENT_DESKTOP", "KDE");
  bmi::LoadNumberSettings();
  Application->AddSettingsChangeHandler(bmi::LoadNumberSettings);

  Application->CreateForm(Probe);
  bool started_at_press = false;
  char symbol_at_press = 0;
  Probe->on_click = [&](ProbeForm&) {
    started_at_press = Application->ServicesStarted();
    symbol_at_press = bmi::DecimalSymbol;
  };
  Probe->show();
  EXPECT_FALSE(Application->ServicesStarted());
  const std::string before = MappedFiles();
  EXPECT_EQ(before.find("libgio-2.0"), std::string::npos);
  EXPECT_EQ(before.find("libwayland-client"), std::string::npos);

  Press(Probe->button);
  EXPECT_TRUE(started_at_press);
  EXPECT_EQ(symbol_at_press, '.');
  write_formats("de_DE.UTF-8");
  EXPECT_TRUE(WaitUntil([] { return bmi::DecimalSymbol == ','; }));
  Press(Probe->button);
  EXPECT_EQ(symbol_at_press, ',');
  EXPECT_EQ(MappedFiles().find("libwayland-client"), std::string::npos);

  rt::UseNumericLocale({});
  bmi::LoadNumberSettings();
  std::filesystem::remove_all(home);
}

// A window never exposed (minimised at start) must not keep them away.
TEST_F(Shell, the_services_start_once_the_main_window_is_drawn_or_a_second_into_the_loop) {
  for (const int show : {rt::kShowDefault, rt::kShowMinNoActive}) {
    SCOPED_TRACE(show);
    TearDown();
    SetUp();
    rt::SetStartupShowCommand(show);
    Application->CreateForm(Probe);
    bool started_before_loop = true;
    bool started_in_loop = false;
    QTimer::singleShot(0, Probe, [&] {
      started_before_loop = Application->ServicesStarted();
      started_in_loop = WaitUntil([] { return Application->ServicesStarted(); }, 5000);
      Application->Terminate();
    });
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_FALSE(started_before_loop);
    EXPECT_TRUE(started_in_loop);
  }
}

// Qt follows the desktop's font only while the application's font was never set, and a form's
// controls are made with the form's font as the application's: a change of the desktop's theme
// must still bring the desktop's font back, which the error box takes.
TEST_F(Shell, a_theme_change_gives_the_application_the_desktop_s_font_again) {
  ShownProbe();
  const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  QFont stale(QStringLiteral("DejaVu Serif"));
  stale.setPixelSize(31);
  ASSERT_NE(stale, desktop);
  QGuiApplication::setFont(stale);
  QEvent change(QEvent::ThemeChange);
  QCoreApplication::sendEvent(Probe->windowHandle(), &change);
  EXPECT_EQ(QGuiApplication::font(), desktop);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
