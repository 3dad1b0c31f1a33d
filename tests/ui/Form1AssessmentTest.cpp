// Button1Click on the window's boxes: the weight from Edit4, the height from Edit3, the BMI into
// Edit5 and then the verdict into Edit6, or an error that leaves both as they were.
#include <QRadioButton>

#include "Form1Fixture.h"
#include "tests/support/Announcements.h"

namespace {

using Form1Assessment = Form1Test;

// The two connections record each write to a result box together with what the other box held at
// that moment. The expected list below therefore fixes the order of the writes: Edit5 changes
// while Edit6 still shows its initial "Edit6", and Edit6 changes only once Edit5 already holds the
// BMI.
TEST_F(Form1Assessment, weight_70_and_height_1_75_give_the_bmi_in_Edit5_then_the_verdict_in_Edit6) {
  ShowActive();
  // Each change, with what the other box held at that moment.
  std::vector<std::pair<QString, QString>> changes;
  QObject::connect(form->Edit5, &QLineEdit::textChanged, [&](const QString& text) {
    changes.push_back({"Edit5 " + text, form->Edit6->Text()});
  });
  QObject::connect(form->Edit6, &QLineEdit::textChanged, [&](const QString& text) {
    changes.push_back({"Edit6 " + text, form->Edit5->Text()});
  });
  form->Edit4->SetText("70");
  form->Edit3->SetText("1.75");
  // A real mouse press and release on Button1, so the handler runs by way of the click that a user
  // makes.
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(form->Edit5->Text(), "22.8571428571429");
  EXPECT_EQ(form->Edit6->Text(), "您的體重屬於正常");
  // A caret at 0 means the 16-character BMI is shown from its first digit, not scrolled to its
  // end.
  EXPECT_EQ(form->Edit5->cursorPosition(), 0);  // shown from its start, though longer than the box
  // Exactly two entries are expected: each result box changes once per press, and Edit5 changes
  // first.
  EXPECT_EQ(changes, (std::vector<std::pair<QString, QString>>{
                         {"Edit5 22.8571428571429", "Edit6"},
                         {"Edit6 您的體重屬於正常", "22.8571428571429"}}));
}

TEST_F(Form1Assessment,
       an_error_leaves_both_result_boxes_as_they_were_and_the_next_press_starts_afresh) {
  // Before each press, both result boxes are given known texts and `reported` is cleared. A
  // failing press must then leave "typed 5" and "typed 6" unchanged and produce exactly one
  // report.
  struct Case {
    const char* weight;
    const char* height;
    const char* report;
  };
  // {"abc", "xyz"} reports the weight, so Edit4 is read and rejected before Edit3 is looked at.
  // "0" / "0" gives EInvalidOp, not EZeroDivide. "1e309" overflows even with a valid height.
  const Case cases[] = {
      {"abc", "1.75", "EConvertError: 'abc' is not a valid floating point value"},
      {"", "1.75", "EConvertError: '' is not a valid floating point value"},
      {"abc", "xyz", "EConvertError: 'abc' is not a valid floating point value"},  // weight first
      {"70", "xyz", "EConvertError: 'xyz' is not a valid floating point value"},
      {"70", "0", "EZeroDivide: Floating point division by zero"},
      {"0", "0", "EInvalidOp: Invalid floating point operation"},
      {"1e309", "1", "EOverflow: Floating point overflow"},
  };
  for (const Case& c : cases) {
    reported.clear();
    form->Edit5->SetText("typed 5");
    form->Edit6->SetText("typed 6");
    form->Edit4->SetText(c.weight);
    form->Edit3->SetText(c.height);
    form->Button1->click();
    EXPECT_EQ(reported, std::vector<std::string>{c.report}) << c.weight << " / " << c.height;
    EXPECT_EQ(form->Edit5->Text(), "typed 5");
    EXPECT_EQ(form->Edit6->Text(), "typed 6");
    // The boxes that were read keep their text exactly as typed; nothing trims or rewrites them.
    EXPECT_EQ(form->Edit4->Text(), c.weight);
    EXPECT_EQ(form->Edit3->Text(), c.height);
  }
  // A valid press after all the failures starts afresh. 45 / 1.8² = 45 / 3.24 ≈ 13.8888888888889,
  // which is below 18.5 and so gives band 1, the underweight verdict.
  reported.clear();
  form->Edit4->SetText("45");
  form->Edit3->SetText("1.8");
  form->Button1->click();
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(form->Edit5->Text(), "13.8888888888889");
  EXPECT_EQ(form->Edit6->Text(), "您的體重過瘦");
}

// Space on the focused Button1 presses it twice: once with valid input and once with "abc" as the
// height. Only the first press may announce, with the same texts that the boxes show. The empty
// third field is part of the expected announcement.
TEST_F(Form1Assessment, a_press_announces_the_bmi_and_the_verdict_as_shown_and_an_error_nothing) {
  ShowActive();
  ASSERT_EQ(Focus(), form->Button1);
  bmi::test::Announcements announced;
  form->Edit4->SetText("70");
  form->Edit3->SetText("1.75");
  Press(Qt::Key_Space);
  // The error press comes within the moment: had it announced anything, that would be newer.
  form->Edit3->SetText("abc");
  Press(Qt::Key_Space);
  EXPECT_EQ(reported,
            std::vector<std::string>{"EConvertError: 'abc' is not a valid floating point value"});
  ASSERT_TRUE(announced.Await(1));
  EXPECT_EQ(announced.seen, (std::vector<bmi::test::Announcement>{
                                {form, "BMI= 22.8571428571429 評語: 您的體重屬於正常", ""}}));
  // Neither a press nor an announcement moves the focus off Button1.
  EXPECT_EQ(Focus(), form->Button1);
}

// The three rows cover empty texts, typical input and a lone quote, with each radio item checked.
// The BMI and the verdict must stay the same for every row.
TEST_F(Form1Assessment, name_student_number_and_gender_change_nothing) {
  form->Edit4->SetText("70");
  form->Edit3->SetText("1.75");
  for (const auto& [name, number, item] :
       {std::tuple{"", "", 1}, std::tuple{"王小明", "B0012345", 0}, std::tuple{"x", "'", 1}}) {
    form->Edit1->SetText(name);
    form->Edit2->SetText(number);
    form->RadioGroup1->SetItemIndex(item);
    form->Button1->click();
    EXPECT_EQ(form->Edit5->Text(), "22.8571428571429");
    EXPECT_EQ(form->Edit6->Text(), "您的體重屬於正常");
  }
  EXPECT_TRUE(reported.empty());
}

}  // namespace
