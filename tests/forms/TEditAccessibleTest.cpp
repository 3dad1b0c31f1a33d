// What assistive technology is told of an edit box, through Qt's accessibility interfaces on the
// offscreen platform (tests/app/x11_accessibility_test.sh reads the same through AT-SPI).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QWidget>

#include "forms/TEdit.h"

namespace forms {
namespace {

struct AttributeRun {
  int start;
  int end;
  QString attributes;
  bool operator==(const AttributeRun&) const = default;
};

void PrintTo(const AttributeRun& r, std::ostream* os) {
  *os << r.start << "-" << r.end << " \"" << r.attributes.toStdString() << "\"";
}

class TEditAccessibleTest : public ::testing::Test {
 protected:
  TEditAccessibleTest() {
    label->setBuddy(edit);
    edit->setGeometry(10, 10, 120, 21);
    form.show();
  }

  QAccessibleInterface* Face() const { return QAccessible::queryAccessibleInterface(edit); }
  QAccessibleTextInterface* Text() const { return Face()->textInterface(); }
  AttributeRun RunAt(int offset) const {
    AttributeRun r{-9, -9, {}};
    r.attributes = Text()->attributes(offset, &r.start, &r.end);
    return r;
  }

  QWidget form;
  QLabel* label = new QLabel("height (m) =", &form);
  TEdit* edit = new TEdit(&form);
};

TEST_F(TEditAccessibleTest, answers_one_run_over_the_text_at_every_offset_with_its_language) {
  struct Case {
    const char16_t* text;
    const char* attributes;
  };
  const Case cases[] = {
      {u"1.75", ""},
      {u"22.8571428571429", ""},
      {u"您的體重屬於肥胖第一級", "language:zh-TW;"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    edit->SetText(QString::fromUtf16(c.text));
    const int count = Text()->characterCount();
    // The end and the default attributes (-1) too: the run there is the whole text's.
    for (int k = -1; k <= count; ++k)
      EXPECT_EQ(RunAt(k), (AttributeRun{0, count, QLatin1String(c.attributes)}))
          << edit->text().toStdString() << " at " << k;
  }
}

TEST_F(TEditAccessibleTest, tells_what_a_line_edit_tells) {
  edit->SetText("Edit3");
  QAccessibleInterface* face = Face();
  EXPECT_EQ(face->role(), QAccessible::EditableText);
  EXPECT_EQ(face->text(QAccessible::Name), "height (m) =");
  EXPECT_EQ(face->text(QAccessible::Value), "Edit3");
  const QAccessible::State state = face->state();
  EXPECT_TRUE(state.editable && state.selectableText && state.focusable);
  EXPECT_FALSE(state.readOnly || state.passwordEdit);
  ASSERT_NE(face->editableTextInterface(), nullptr);

  // Caret and selection, both ways.
  QAccessibleTextInterface* text = Text();
  text->setCursorPosition(3);
  EXPECT_EQ(edit->cursorPosition(), 3);
  EXPECT_EQ(text->cursorPosition(), 3);
  EXPECT_EQ(text->selectionCount(), 0);
  text->setSelection(0, 1, 4);
  EXPECT_EQ(edit->selectedText(), "dit");
  int start = -1, end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(1, 4));
  EXPECT_EQ(text->selectionCount(), 1);
  text->removeSelection(0);
  EXPECT_FALSE(edit->hasSelectedText());
  EXPECT_EQ(text->text(1, 4), "dit");
  EXPECT_EQ(text->textAtOffset(2, QAccessible::CharBoundary, &start, &end), "i");
  EXPECT_EQ(std::pair(start, end), std::pair(2, 3));

  // Editing through the interface changes the box.
  QAccessibleEditableTextInterface* editable = face->editableTextInterface();
  editable->replaceText(0, 4, "1.7");
  EXPECT_EQ(edit->text(), "1.73");
  editable->deleteText(3, 4);
  editable->insertText(3, "5");
  EXPECT_EQ(edit->text(), "1.75");
  face->setText(QAccessible::Value, "70");
  EXPECT_EQ(edit->text(), "70");
}

TEST_F(TEditAccessibleTest, places_each_character_where_the_box_finds_it) {
  edit->SetText("22.8571");
  edit->setCursorPosition(4);  // the places hold wherever the caret is
  QAccessibleTextInterface* text = Text();
  for (int k = 0; k < text->characterCount(); ++k) {
    const QRect r = text->characterRect(k);
    ASSERT_FALSE(r.isEmpty()) << k;
    // A point in a character's first quarter is nearest the offset before it, one in its last
    // quarter the offset after it.
    EXPECT_EQ(text->offsetAtPoint(QPoint(r.left() + r.width() / 4, r.center().y())), k);
    EXPECT_EQ(text->offsetAtPoint(QPoint(r.right() - r.width() / 4, r.center().y())), k + 1);
    EXPECT_TRUE(edit->rect().contains(QRect(edit->mapFromGlobal(r.topLeft()), r.size()))) << k;
  }
  EXPECT_TRUE(text->characterRect(text->characterCount()).isEmpty());
  EXPECT_TRUE(text->characterRect(-1).isEmpty());
}

}  // namespace
}  // namespace forms
