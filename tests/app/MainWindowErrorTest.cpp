// The program's own window under the application object, on the offscreen platform: every
// error the assessment can raise reaches the box with its exact text under the title, the
// window stays usable with the focus back on Button1, and a long seeded storm of input neither
// crashes nor hangs it.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>

#include "BoxWatcher.h"
#include "forms/TApplication.h"
#include "runtime/HasX87.h"
#if BMI_HAS_X87
#include "runtime/X87Arith.h"
#endif
#include "ui/Unit1.h"

namespace {

using forms::Application;

// Every test in this suite shares the one Form1, created once below, so edit texts, focus and
// activation carry over from one test to the next.
class MainWindow : public ::testing::Test {
 protected:
  // Runs once before the first test. The start-state test relies on no earlier test having changed
  // Edit4, Edit5 or Edit6.
  static void SetUpTestSuite() {
    Application->CreateForm(Form1);
    Form1->show();
    Form1->activateWindow();
    // The window must be active before any key is sent, otherwise the clicks would go nowhere. A
    // failed ASSERT here returns early, and every test then fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  }
  static void TearDownTestSuite() { Application->DestroyForms(); }

  // Polls rather than checks once, because the focus comes back only after the box has gone and
  // activation returns to the window.
  static bool FocusBackOnButton1() {
    return WaitUntil([] { return QApplication::focusWidget() == Form1->Button1; });
  }
  // As a user would: on the active window, with the focus on the button.
  static void PressButton1() {
    // A box closed in an earlier step may have left another window active, so activation is taken
    // back before the key is sent.
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    Form1->Button1->setFocus();
    QTest::keyClick(Form1->Button1, Qt::Key_Return);
  }
};

TEST_F(MainWindow, pressing_the_button_right_after_start_reports_the_weight_box_s_first_text) {
  // Only the start state is checked here, so this holds just while this test runs before the
  // others.
  EXPECT_TRUE(FocusBackOnButton1());  // the first control in tab order has it at start
  BoxWatcher watcher;
  QTest::keyClick(Form1->Button1, Qt::Key_Return);
  // Exactly one box per failing press; a second box would mean the error was reported twice.
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0].text, QStringLiteral("'Edit4' is not a valid floating point value."));
  // The test executable is BMI.EXE, so the title is "Bmi".
  EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Bmi"));
  // The result edits still hold their designer texts, so the failing press wrote nothing.
  EXPECT_EQ(Form1->Edit5->Text(), QStringLiteral("Edit5"));
  EXPECT_EQ(Form1->Edit6->Text(), QStringLiteral("Edit6"));
}

// Each row gives a weight and a height and the message the press must raise. "70"/"0" divides by
// zero, "0"/"0" is zero over zero, and "1e309" is past the largest double.
TEST_F(MainWindow, every_fault_of_the_input_shows_its_box_and_leaves_the_results_alone) {
  const struct {
    const char* weight;
    const char* height;
    const char* text;
  } rows[] = {
      {"abc", "1.75", "'abc' is not a valid floating point value."},
      {"", "1.75", "'' is not a valid floating point value."},
      {"Edit4", "Edit3", "'Edit4' is not a valid floating point value."},
      {"70", "abc", "'abc' is not a valid floating point value."},
      {"70", "0", "Floating point division by zero."},
      {"0", "0", "Invalid floating point operation."},
      {"1e309", "1.75", "Floating point overflow."},
      {"1e309", "abc", "Floating point overflow."},  // the weight is read first
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.weight) + " / " + row.height);
    Form1->Edit4->SetText(QString::fromUtf8(row.weight));
    Form1->Edit3->SetText(QString::fromUtf8(row.height));
    // Sentinel texts, so any write by the failing press would show in the checks below.
    Form1->Edit5->SetText(QStringLiteral("before5"));
    Form1->Edit6->SetText(QStringLiteral("before6"));
    // A fresh watcher per row, so the count of 1 belongs to this row's press alone.
    BoxWatcher watcher;
    PressButton1();
    ASSERT_EQ(watcher.seen.size(), 1u);
    const SeenBox& box = watcher.seen[0];
    EXPECT_EQ(box.text, QString::fromUtf8(row.text));
    EXPECT_EQ(box.caption, QStringLiteral("Bmi"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(box.only_ok);
    EXPECT_EQ(box.text_format, Qt::PlainText);
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    EXPECT_EQ(Form1->Edit5->Text(), QStringLiteral("before5"));
    EXPECT_EQ(Form1->Edit6->Text(), QStringLiteral("before6"));
    EXPECT_TRUE(FocusBackOnButton1());
#if BMI_HAS_X87
    // After each error the x87 status flags are clear and the control word's masked bits are back
    // to their start value, so the next calculation is not affected.
    EXPECT_EQ(rt::X87Arith::Flags(), 0u);
    EXPECT_EQ(rt::X87Arith::ControlWord() & rt::X87Arith::kControlMask,
              rt::X87Arith::kControlWord & rt::X87Arith::kControlMask);
#endif
  }
  // And the next press with valid numbers gives the normal result.
  Form1->Edit4->SetText(QStringLiteral("70"));
  Form1->Edit3->SetText(QStringLiteral("1.75"));
  BoxWatcher watcher;
  PressButton1();
  EXPECT_TRUE(watcher.seen.empty());
  // 70 / 1.75² = 70 / 3.0625 = 22.857142857…, shown to 15 significant digits.
  EXPECT_EQ(Form1->Edit5->Text(), QStringLiteral("22.8571428571429"));
  EXPECT_EQ(Form1->Edit6->Text(), QString::fromUtf8("您的體重屬於正常"));
}

// Edit3 still holds "1.75" from the last test. Because the weight is read first, "abc" fails
// either way.
TEST_F(MainWindow, two_failing_presses_in_a_row_give_two_boxes) {
  Form1->Edit4->SetText(QStringLiteral("abc"));
  BoxWatcher watcher;
  PressButton1();
  ASSERT_TRUE(FocusBackOnButton1());
  // Space as the second key, so both Return and Space are shown to press the button.
  QTest::keyClick(Form1->Button1, Qt::Key_Space);
  ASSERT_EQ(watcher.seen.size(), 2u);
  EXPECT_EQ(watcher.seen[1].text, QStringLiteral("'abc' is not a valid floating point value."));
  EXPECT_TRUE(FocusBackOnButton1());
}

// Many thousands of seeded random keys and clicks on the window, the boxes answered by random
// means as they come up. Never the exit button: it would end the run.
TEST_F(MainWindow, a_seeded_storm_of_input_leaves_a_working_window) {
  // The seed can be set from the environment to replay a run. Without it, a fixed default keeps
  // runs repeatable.
  const char* seed_text = std::getenv("BMI_STORM_SEED");
  const unsigned seed =
      seed_text ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10)) : 20261215u;
  // A non-numeric BMI_STORM_EVENTS gives 0 from atoi. No events run, and the check for at least
  // one box then fails.
  const int events =
      std::getenv("BMI_STORM_EVENTS") ? std::atoi(std::getenv("BMI_STORM_EVENTS")) : 20000;
  // Printed so that a failing run's seed and count can be given back through the variables.
  std::cout << "storm: seed " << seed << ", " << events << " events\n";
  std::mt19937 random(seed);
  // Returns 0..n-1 by modulo, so n must be positive; the window's width and height always are.
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

  std::vector<SeenBox> boxes;
  // Each box is answered one of four ways, picked at random: the Ok click, Return, Escape, or
  // Space on the Ok button.
  BoxWatcher watcher(&boxes, [&pick](QMessageBox* box) {
    switch (pick(4)) {
      case 0:
        BoxWatcher::ClickOk(box);
        break;
      case 1:
        QTest::keyClick(box, Qt::Key_Return);
        break;
      case 2:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
      default:
        QTest::keyClick(box->button(QMessageBox::Ok), Qt::Key_Space);
        break;
    }
  });

  // Digits, separators, 'e', signs and letters make valid and invalid numbers alike. Tab, arrows
  // and Home/End move focus and cursor.
  const Qt::Key keys[] = {Qt::Key_0,       Qt::Key_1,      Qt::Key_5,     Qt::Key_7,
                          Qt::Key_9,       Qt::Key_Period, Qt::Key_Comma, Qt::Key_E,
                          Qt::Key_Minus,   Qt::Key_Plus,   Qt::Key_A,     Qt::Key_X,
                          Qt::Key_Space,   Qt::Key_Return, Qt::Key_Enter, Qt::Key_Backspace,
                          Qt::Key_Delete,  Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,
                          Qt::Key_Down,    Qt::Key_Home,   Qt::Key_End,   Qt::Key_Tab,
                          Qt::Key_Backtab, Qt::Key_Escape};
  // NoModifier appears three times, so three keys in five carry no modifier.
  const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::NoModifier, Qt::NoModifier,
                                             Qt::ShiftModifier, Qt::ControlModifier};
  const QRect exit_button = Form1->Button2->geometry();
  int presses = 0;
  int reactivations = 0;
  for (int i = 0; i < events; ++i) {
    // Once a box has gone, a user's next click or key finds the window active again.
    if (QApplication::activeWindow() != Form1) {
      ++reactivations;
      Form1->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }
    QWidget* focus = QApplication::focusWidget();
    // One event in three is a mouse click at a random point in the window, the rest are keys.
    if (pick(3) == 0) {
      QPoint at(pick(Form1->width()), pick(Form1->height()));
      // A two-pixel margin around the exit button keeps near misses off it too.
      if (exit_button.adjusted(-2, -2, 2, 2).contains(at)) continue;
      QWidget* target = Form1->childAt(at);
      // childAt gives null over the form's bare area, and the click then goes to the form itself.
      if (target == nullptr) target = Form1;
      const QPoint local = target->mapFrom(Form1, at);
      // One click in five is a double click; of the others, one in six uses the right button.
      if (pick(5) == 0)
        QTest::mouseDClick(target, Qt::LeftButton, {}, local);
      else
        QTest::mouseClick(target, pick(6) == 0 ? Qt::RightButton : Qt::LeftButton, {}, local);
    } else {
      const Qt::Key key = keys[pick(std::size(keys))];
      const Qt::KeyboardModifiers mod = modifiers[pick(std::size(modifiers))];
      // Space, Return and Enter on Button2 would press the exit button, so these keys are skipped.
      if (focus == Form1->Button2 &&
          (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter))
        continue;
      if (focus == Form1->Button1 && (key == Qt::Key_Space || key == Qt::Key_Return)) ++presses;
      // With no focus widget, the key goes to the form.
      QTest::keyClick(focus ? focus : Form1, key, mod);
    }
    // A right click may have opened an edit box's menu; it goes, as a user would close it.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
  std::cout << "storm: " << presses << " key presses on Button1, " << boxes.size() << " boxes, "
            << reactivations << " re-activations\n";

  // DotMatchesEverythingOption lets the quoted part match a typed text that holds a line break.
  const QRegularExpression known(
      QStringLiteral("^('.*' is not a valid floating point value|Floating point division by zero|"
                     "Invalid floating point operation|Floating point overflow)\\.$"),
      QRegularExpression::DotMatchesEverythingOption);
  for (const SeenBox& box : boxes) {
    EXPECT_TRUE(known.match(box.text).hasMatch()) << box.text.toStdString();
    EXPECT_EQ(box.caption, QStringLiteral("Bmi"));
  }
  // The storm must have raised at least one box, and it must have left the loop running, the
  // window shown and no modal box open.
  EXPECT_GT(boxes.size(), 0u);
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // Valid numbers after the storm must still give the normal result with no box.
  Form1->Edit4->SetText(QStringLiteral("70"));
  Form1->Edit3->SetText(QStringLiteral("1.75"));
  boxes.clear();
  PressButton1();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Form1->Edit5->Text(), QStringLiteral("22.8571428571429"));
  EXPECT_EQ(Form1->Edit6->Text(), QString::fromUtf8("您的體重屬於正常"));
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults to the offscreen platform unless the caller chose one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // High-DPI scaling is turned off.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  // The application object must exist before the tests run, because SetUpTestSuite creates Form1
  // through Application.
  forms::TApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
