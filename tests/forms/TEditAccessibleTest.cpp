// What assistive technology is told of an edit box, through Qt's accessibility interfaces on the
// offscreen platform (tests/app/x11_accessibility_test.sh reads the same through AT-SPI).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <cstdlib>
#include <set>
#include <vector>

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

// The columns of the box's pixels that the glyph of text's last character inks: where the box
// drawn with text differs, by more than half the way from white to black, from the box drawn
// with the text before it. Leaves the box holding text.
std::set<int> InkOfLastCharacter(TEdit* edit, const QString& text) {
  const auto drawn = [edit](const QString& t) {
    edit->SetText(t);
    return edit->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
  };
  const QImage before = drawn(text.chopped(1));
  const QImage after = drawn(text);
  std::set<int> columns;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (std::abs(qGray(after.pixel(x, y)) - qGray(before.pixel(x, y))) > 128) columns.insert(x);
  return columns;
}

TEST_F(TEditAccessibleTest, places_each_character_where_the_box_draws_it) {
  edit->clearFocus();  // no caret in the pictures
  for (const QString& shown : {QStringLiteral("22.8571"), QStringLiteral("您的體重")}) {
    std::vector<std::set<int>> ink;
    for (int k = 1; k <= shown.size(); ++k) ink.push_back(InkOfLastCharacter(edit, shown.left(k)));
    edit->setCursorPosition(4);  // the places hold wherever the caret is
    QAccessibleTextInterface* text = Text();
    ASSERT_EQ(text->characterCount(), shown.size());
    int right_before = 0;
    for (int k = 0; k < text->characterCount(); ++k) {
      const std::set<int>& columns = ink[static_cast<std::size_t>(k)];
      ASSERT_FALSE(columns.empty()) << shown.toStdString() << " " << k;
      const QRect r = text->characterRect(k);
      const QRect local(edit->mapFromGlobal(r.topLeft()), r.size());
      // The rectangle holds the glyph, lies in the box, after the one before; every inked
      // column is the character's.
      EXPECT_LE(local.left(), *columns.begin()) << shown.toStdString() << " " << k;
      EXPECT_GE(local.right(), *columns.rbegin()) << shown.toStdString() << " " << k;
      EXPECT_TRUE(edit->rect().contains(local)) << shown.toStdString() << " " << k;
      EXPECT_GE(local.left(), right_before) << shown.toStdString() << " " << k;
      right_before = local.right() + 1;
      for (const int x : columns)
        EXPECT_EQ(text->offsetAtPoint(edit->mapToGlobal(QPoint(x, local.center().y()))), k)
            << shown.toStdString() << " at column " << x;
    }
    // Off the text, the nearest end.
    EXPECT_EQ(text->offsetAtPoint(edit->mapToGlobal(QPoint(0, 10))), 0);
    EXPECT_EQ(text->offsetAtPoint(edit->mapToGlobal(QPoint(edit->width() - 1, 10))),
              text->characterCount());
    EXPECT_TRUE(text->characterRect(text->characterCount()).isEmpty());
    EXPECT_TRUE(text->characterRect(-1).isEmpty());
  }
}

}  // namespace
}  // namespace forms
