// Focus and keyboard: the first focus, the tab order, the default button of the moment, Enter,
// Space and Esc, the radio items and AutoSelect.
#include <QLineEdit>
#include <QRadioButton>

#include "Form1Fixture.h"

namespace {

// Every test here starts with the window shown and active, as the application starts, so the first
// focus is wherever the window itself puts it.
class Form1Keys : public Form1Test {
 protected:
  void SetUp() override {
    Form1Test::SetUp();
    ShowActive();
  }

  // The two items of RadioGroup1, by position. These tests take item 0 as the one checked at
  // start.
  QRadioButton* Male() const { return form->RadioGroup1->Buttons()[0]; }
  QRadioButton* Female() const { return form->RadioGroup1->Buttons()[1]; }

  // The expected Tab order, starting at Button1, which has the focus at start. Only one radio item
  // is listed, because only the checked item is a tab stop.
  std::vector<QWidget*> TabStops() const {
    return {form->Button1, form->Button2, form->Edit1, form->Edit2, form->Edit3,
            form->Edit4,   form->Edit5,   form->Edit6, Male()};
  }

  // Every press of Button1 with the initial texts reports the error for "Edit4".
  std::vector<std::string> Presses(int n) const {
    // While Edit4 keeps its initial text, every press fails on that text. So n presses must give n
    // copies of the same report, and Presses(0) is the empty list.
    return std::vector<std::string>(static_cast<std::size_t>(n),
                                    "EConvertError: 'Edit4' is not a valid floating point value");
  }

  // The result boxes keep their initial texts as long as no press has succeeded.
  void ExpectResultsUntouched() const {
    EXPECT_EQ(form->Edit5->Text(), "Edit5");
    EXPECT_EQ(form->Edit6->Text(), "Edit6");
  }
};

// Describes a widget as "objectName:className" for failure messages. The static string is reused,
// so the returned pointer stays valid only until the next call.
const char* NameOf(const QWidget* w) {
  static std::string name;
  name = w ? w->objectName().toStdString() + ":" + w->metaObject()->className() : "nothing";
  return name.c_str();
}

TEST_F(Form1Keys, focus_starts_on_Button1) { EXPECT_EQ(Focus(), form->Button1) << NameOf(Focus()); }

TEST_F(Form1Keys, enter_on_Button1_at_start_reports_the_error_for_Edit4_and_leaves_the_results) {
  Press(Qt::Key_Return);
  EXPECT_EQ(reported, Presses(1));
  ExpectResultsUntouched();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Focus(), form->Button1);
}

// Keypad Enter arrives with KeypadModifier and still counts as a bare Enter. Adding Shift, Ctrl,
// Alt or Meta must produce no click. `reported` is cleared for each case, so every key is checked
// for exactly 0 or 1 reports.
TEST_F(Form1Keys, enter_and_a_bare_space_click_the_focused_button_but_no_chord_of_them_does) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
  };
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, 1},
      {Qt::Key_Enter, Qt::KeypadModifier, 1},
      {Qt::Key_Space, Qt::NoModifier, 1},
      {Qt::Key_Return, Qt::ShiftModifier, 0},
      {Qt::Key_Return, Qt::ControlModifier, 0},
      {Qt::Key_Return, Qt::AltModifier, 0},
      {Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier, 0},
      // The input methods' toggles and the like reach them, not the button.
      {Qt::Key_Space, Qt::ControlModifier, 0},
      {Qt::Key_Space, Qt::ShiftModifier, 0},
      {Qt::Key_Space, Qt::MetaModifier, 0},
      {Qt::Key_Space, Qt::AltModifier, 0},
      {Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, 0},
      {Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier, 0},
  };
  for (const Case& c : cases) {
    reported.clear();
    Press(c.key, c.modifiers);
    EXPECT_EQ(reported, Presses(c.clicks)) << c.key << " with " << c.modifiers.toInt();
  }
  ExpectResultsUntouched();
}

// The default button follows the focus: Tab takes it from Button1 to Button2. While an edit box or
// a radio item has the focus, neither button is the default.
TEST_F(
    Form1Keys,
    a_focused_button_is_the_default_and_no_button_is_while_an_edit_box_or_radio_item_has_the_focus) {
  EXPECT_TRUE(form->Button1->isDefault());
  EXPECT_FALSE(form->Button2->isDefault());
  Press(Qt::Key_Tab);
  EXPECT_FALSE(form->Button1->isDefault());
  EXPECT_TRUE(form->Button2->isDefault());
  Press(Qt::Key_Tab);
  ASSERT_EQ(Focus(), form->Edit1);
  EXPECT_FALSE(form->Button1->isDefault());
  EXPECT_FALSE(form->Button2->isDefault());
  Male()->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(form->Button1->isDefault());
  EXPECT_FALSE(form->Button2->isDefault());
}

// Starting at Button1 (index 0), the i-th Tab should land on stops[i % size]. With 9 stops, the
// 9th press wraps back to Button1. The Shift+Tab loop then walks back from stops[8] (Male) down to
// stops[0].
TEST_F(Form1Keys, tab_and_shift_tab_wrap_around_over_the_tab_stops) {
  const std::vector<QWidget*> stops = TabStops();
  for (std::size_t i = 1; i <= stops.size(); ++i) {
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), stops[i % stops.size()]) << i << ": " << NameOf(Focus());
  }
  for (std::size_t i = stops.size(); i-- > 0;) {
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), stops[i]) << i << ": " << NameOf(Focus());
  }
}

// Ctrl+Tab, Alt+Tab and Ctrl+Shift+Tab must all leave the focus on Button1.
TEST_F(Form1Keys, tab_with_ctrl_or_alt_moves_nothing) {
  for (Qt::KeyboardModifiers m :
       {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
        Qt::ControlModifier | Qt::ShiftModifier}) {
    Press(Qt::Key_Tab, m);
    EXPECT_EQ(Focus(), form->Button1) << m.toInt();
  }
}

// Going back from Male skips the unchecked Female item and lands straight on Edit6.
TEST_F(Form1Keys, only_the_checked_radio_item_is_a_tab_stop_from_the_start) {
  Press(Qt::Key_Tab, Qt::ShiftModifier);  // back from Button1, before any item had the focus
  EXPECT_EQ(Focus(), Male()) << NameOf(Focus());
  Press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Focus(), form->Edit6) << NameOf(Focus());
}

TEST_F(Form1Keys, tab_from_Edit6_reaches_the_checked_item_then_Button1) {
  form->Edit6->setFocus(Qt::MouseFocusReason);
  Press(Qt::Key_Tab);
  EXPECT_EQ(Focus(), Male()) << NameOf(Focus());
  Press(Qt::Key_Tab);
  EXPECT_EQ(Focus(), form->Button1) << NameOf(Focus());

  // Once Female is checked by a click, Female becomes the tab stop between Edit6 and Button1, in
  // place of Male.
  QTest::mouseClick(Female(), Qt::LeftButton);
  ASSERT_TRUE(Female()->isChecked());
  form->Edit6->setFocus(Qt::MouseFocusReason);
  Press(Qt::Key_Tab);
  EXPECT_EQ(Focus(), Female()) << NameOf(Focus());
  Press(Qt::Key_Tab);
  EXPECT_EQ(Focus(), form->Button1) << NameOf(Focus());
}

// With two items, Right from item 0 and Up from item 1 each move to the other item, check it and
// update ItemIndex.
TEST_F(Form1Keys, arrow_keys_on_a_radio_item_move_to_the_other_item_and_check_it) {
  Male()->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Right);
  EXPECT_EQ(Focus(), Female());
  EXPECT_TRUE(Female()->isChecked());
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
  Press(Qt::Key_Up);
  EXPECT_EQ(Focus(), Male());
  EXPECT_TRUE(Male()->isChecked());
}

// Up and Down act like Left and Right: from 3, Up gives 2, and two Downs give 4. Shift+Up twice
// from 4 selects characters 2 to 3 of "Edit3", which is "it". The text itself stays unchanged.
TEST_F(Form1Keys, up_and_down_in_an_edit_box_move_the_caret_as_left_and_right) {
  QTest::mouseClick(form->Edit3, Qt::LeftButton);
  ASSERT_EQ(Focus(), form->Edit3);
  form->Edit3->setCursorPosition(3);
  Press(Qt::Key_Up);
  EXPECT_EQ(form->Edit3->cursorPosition(), 2);
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  EXPECT_EQ(form->Edit3->cursorPosition(), 4);
  Press(Qt::Key_Up, Qt::ShiftModifier);
  Press(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(form->Edit3->selectedText(), "it");
  EXPECT_EQ(Focus(), form->Edit3);
  EXPECT_EQ(form->Edit3->Text(), "Edit3");
}

TEST_F(Form1Keys, an_edit_box_selects_its_whole_text_on_every_focus_gain_but_a_left_click) {
  // Tabbing into Edit3 selects all, so that typed digits replace "Edit3".
  for (int i = 0; i < 4; ++i) Press(Qt::Key_Tab);
  ASSERT_EQ(Focus(), form->Edit3);
  EXPECT_EQ(form->Edit3->selectedText(), "Edit3");
  QTest::keyClicks(form->Edit3, "1.75");
  EXPECT_EQ(form->Edit3->Text(), "1.75");

  // Shift+Tab back into it, and focus given by the program.
  Press(Qt::Key_Tab);
  Press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(form->Edit3->selectedText(), "1.75");
  form->Button1->setFocus();
  form->Edit3->setFocus();
  EXPECT_EQ(form->Edit3->selectedText(), "1.75");

  // A right click is no left press: the text is selected, under the context menu.
  form->Button1->setFocus();
  QTest::mouseClick(form->Edit3, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(form->Edit3->selectedText(), "1.75");
  // Closes the context menu, if one opened, before the next click.
  if (QWidget* menu = QApplication::activePopupWidget()) menu->close();

  // A left click places the caret and selects nothing.
  form->Button1->setFocus();
  QTest::mouseClick(form->Edit3, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(Focus(), form->Edit3);
  EXPECT_FALSE(form->Edit3->hasSelectedText());
}

// Placing the caret clears the selection. When the window is activated again, Edit3 must get the
// focus back and select its whole text again.
TEST_F(Form1Keys, focus_returns_to_the_last_control_when_the_window_is_activated_again) {
  for (int i = 0; i < 4; ++i) Press(Qt::Key_Tab);
  ASSERT_EQ(Focus(), form->Edit3);
  form->Edit3->setCursorPosition(2);  // nothing selected now
  // A second top-level window that takes the activation away from the form.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  EXPECT_EQ(Focus(), form->Edit3) << NameOf(Focus());
  EXPECT_EQ(form->Edit3->selectedText(), "Edit3");
}

TEST_F(Form1Keys, enter_in_an_edit_box_or_on_a_radio_item_runs_nothing) {
  std::vector<QWidget*> targets = TabStops();
  // Only the edit boxes and the checked radio item remain. Return and keypad Enter on each must
  // keep the focus there, report nothing and leave the results and the window as they were.
  targets.erase(targets.begin(), targets.begin() + 2);  // not the buttons
  for (QWidget* w : targets) {
    w->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Focus(), w) << NameOf(w);
  }
  EXPECT_TRUE(reported.empty());
  ExpectResultsUntouched();
  EXPECT_TRUE(form->isVisible());
}

TEST_F(Form1Keys, esc_never_closes_the_window_nor_clicks_a_button) {
  // Esc is tried on every tab stop, the buttons included.
  for (QWidget* w : TabStops()) {
    w->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << NameOf(w);
  }
  EXPECT_TRUE(reported.empty());
}

TEST_F(Form1Keys, labels_take_no_focus_and_clicks_on_them_do_nothing) {
  // Three labels are clicked; the focus stays on Button1 and nothing is reported.
  for (QWidget* label : {static_cast<QWidget*>(form->Label1), static_cast<QWidget*>(form->Label3),
                         static_cast<QWidget*>(form->Label7)})
    QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(Focus(), form->Button1);
  EXPECT_TRUE(reported.empty());
}

TEST_F(Form1Keys, every_edit_box_takes_typing_the_result_boxes_included) {
  for (forms::TEdit* edit :
       {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5, form->Edit6}) {
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_EQ(Focus(), edit);
    // The click leaves the caret where it landed, so End moves it past the existing text before
    // typing. This lets the check below look at the end of the text.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "x1");
    EXPECT_TRUE(edit->Text().endsWith("x1")) << NameOf(edit);
    EXPECT_FALSE(edit->isReadOnly());
    // 32767 is QLineEdit's default maximum length.
    EXPECT_EQ(edit->maxLength(), 32767);  // Qt's own maximum, no limit of ours
  }
}

// Counts the Close events that reach the form. It returns false, so each event still gets through
// and the close goes ahead.
class CloseCounter : public QObject {
 public:
  int closes = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) ++closes;
    return false;
  }
};

// Space on Button2 must send exactly one close request and hide the window. It must not press
// Button1 or change any box.
TEST_F(Form1Keys, Button2_makes_the_close_request_and_nothing_else) {
  CloseCounter counter;
  form->installEventFilter(&counter);
  Press(Qt::Key_Tab);
  ASSERT_EQ(Focus(), form->Button2);
  Press(Qt::Key_Space);
  EXPECT_EQ(counter.closes, 1);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(form->Edit4->Text(), "Edit4");
  ExpectResultsUntouched();
  form->removeEventFilter(&counter);
}

}  // namespace
