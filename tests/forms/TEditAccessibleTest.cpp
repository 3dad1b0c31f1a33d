// What assistive technology is told of an edit box, through Qt's accessibility interfaces on the
// offscreen platform (tests/app/x11_accessibility_test.sh reads the same through AT-SPI).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cstdlib>
#include <set>
#include <string_view>
#include <utility>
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

struct Piece {
  QString text;
  int start;
  int end;
  bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& p, std::ostream* os) {
  *os << "\"" << p.text.toStdString() << "\" " << p.start << "-" << p.end;
}

// Every kind of boundary at every offset from 0 to the length, the end included (where Qt's
// own answer for a word never returns): the item at the offset, the one before and the one
// after, from a table of how each text is cut. The end belongs to the last item, but to no
// character; where no item is, the answer is the empty text at 0 before the first, at the length
// after the last.
TEST_F(TEditAccessibleTest, cuts_the_text_into_items_of_every_kind_at_every_offset) {
  struct Case {
    const char16_t* text;
    std::vector<const char16_t*> chars, words, sentences;
  };
  const Case cases[] = {
      {u"", {}, {}, {}},
      {u"1.75", {u"1", u".", u"7", u"5"}, {u"1.75"}, {u"1.75"}},
      {u"您的體重屬於正常",
       {u"您", u"的", u"體", u"重", u"屬", u"於", u"正", u"常"},
       {u"您的體重屬於正常"},  // nothing begins or ends between two ideographs
       {u"您的體重屬於正常"}},
      {u" 1.75  70 kg. Next one! ",
       {u" ", u"1", u".", u"7", u"5", u" ", u" ", u"7", u"0", u" ", u"k", u"g",
        u".", u" ", u"N", u"e", u"x", u"t", u" ", u"o", u"n", u"e", u"!", u" "},
       {u" ", u"1.75", u"  ", u"70", u" ", u"kg", u". ", u"Next", u" ", u"one", u"! "},
       {u" 1.75  70 kg. ", u"Next one! "}},
  };
  using Kind = QAccessible::TextBoundaryType;
  for (const Case& c : cases) {
    const QString shown = QString::fromUtf16(c.text);
    const int length = static_cast<int>(shown.size());
    edit->SetText(shown);
    const std::vector<const char16_t*> whole =
        length > 0 ? std::vector<const char16_t*>{c.text} : std::vector<const char16_t*>{};
    const std::pair<Kind, const std::vector<const char16_t*>*> kinds[] = {
        {QAccessible::CharBoundary, &c.chars},         {QAccessible::WordBoundary, &c.words},
        {QAccessible::SentenceBoundary, &c.sentences}, {QAccessible::ParagraphBoundary, &whole},
        {QAccessible::LineBoundary, &whole},           {QAccessible::NoBoundary, &whole}};
    for (const auto& [kind, table] : kinds) {
      std::vector<Piece> items;
      for (const char16_t* item : *table) {
        const int start = items.empty() ? 0 : items.back().end;
        items.push_back(
            {QString::fromUtf16(item), start, start + int(std::u16string_view(item).size())});
      }
      ASSERT_EQ(items.empty() ? 0 : items.back().end, length) << "the table tiles the text";
      const auto item = [&](int index) {
        if (index < 0) return Piece{{}, 0, 0};
        if (index >= static_cast<int>(items.size())) return Piece{{}, length, length};
        return items[static_cast<std::size_t>(index)];
      };
      for (int k = 0; k <= length; ++k) {
        int at = 0;
        while (at < static_cast<int>(items.size()) && items[static_cast<std::size_t>(at)].end <= k)
          ++at;
        if (k == length && kind != QAccessible::CharBoundary && !items.empty())
          at = int(items.size()) - 1;
        Piece got{{}, -9, -9};
        got.text = Text()->textAtOffset(k, kind, &got.start, &got.end);
        EXPECT_EQ(got, item(at)) << shown.toStdString() << " kind " << kind << " at " << k;
        got.text = Text()->textBeforeOffset(k, kind, &got.start, &got.end);
        EXPECT_EQ(got, item(at - 1)) << shown.toStdString() << " kind " << kind << " before " << k;
        got.text = Text()->textAfterOffset(k, kind, &got.start, &got.end);
        EXPECT_EQ(got, item(at + 1)) << shown.toStdString() << " kind " << kind << " after " << k;
      }
    }
  }
}

TEST_F(TEditAccessibleTest, reads_the_caret_and_the_end_for_offsets_and_nothing_outside) {
  edit->SetText("1.75 70");
  edit->setCursorPosition(5);
  Piece got{{}, -9, -9};
  got.text = Text()->textAtOffset(-2, QAccessible::WordBoundary, &got.start, &got.end);
  EXPECT_EQ(got, (Piece{"70", 5, 7}));
  got.text = Text()->textBeforeOffset(-1, QAccessible::CharBoundary, &got.start, &got.end);
  EXPECT_EQ(got, (Piece{"0", 6, 7}));
  for (const int outside : {-3, 8}) {
    got.text = Text()->textAtOffset(outside, QAccessible::WordBoundary, &got.start, &got.end);
    EXPECT_EQ(got, (Piece{{}, -1, -1})) << outside;
  }
  // A box that hides what is typed tells nothing of it.
  edit->setEchoMode(QLineEdit::Password);
  got.text = Text()->textAtOffset(0, QAccessible::NoBoundary, &got.start, &got.end);
  EXPECT_EQ(got, (Piece{{}, -1, -1}));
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
