// What assistive technology (AT-SPI, through Qt's bridge) learns of an edit box: what Qt tells
// of a line edit (its name from the label whose FocusControl it is, its text as value, caret,
// selection, editing, states), with text attributes of its own. Qt's line edit answers every
// offset k with an attribute run from k to k, which screen readers join into a range one
// character short ("1.7" read for 1.75). Here the text is one run: at every offset, the end
// included, the attributes run from 0 to the text's length, and they carry the text's language
// where it has one (TextLanguage): "language:zh-TW;" for 肥胖第一級, nothing for 1.75. The
// empty text is the run from 0 to 0.
#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <vector>

class QLineEdit;

namespace forms {

class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  // For the box, which TEdit's factory (TEdit.cpp) passes; it asks for nothing beyond a line
  // edit.
  explicit TEditAccessible(QLineEdit* edit);

  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  // QAccessibleTextInterface
  void selection(int selection_index, int* start_offset, int* end_offset) const override;
  int selectionCount() const override;
  void addSelection(int start_offset, int end_offset) override;
  void removeSelection(int selection_index) override;
  void setSelection(int selection_index, int start_offset, int end_offset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int start_offset, int end_offset) const override;
  // The text around offset cut into items of boundary_type's kind (see TextAround): the item
  // before the one at offset, the one at it, the one after it. Every kind at every offset from
  // 0 to the length answers at once.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary_type,
                           int* start_offset, int* end_offset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary_type,
                          int* start_offset, int* end_offset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary_type, int* start_offset,
                       int* end_offset) const override;
  int characterCount() const override;
  // Where the box draws the character at offset (screen pixels), scrolled or not; an empty
  // rectangle for an offset that holds no character.
  QRect characterRect(int offset) const override;
  // The character under the point, as AT-SPI means it: a point anywhere in characterRect(k)
  // gives k (Qt's line edit gives the caret place nearest to it, k + 1 in the character's right
  // half). Before the text or after it, the nearest place: 0 or the length.
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int start_index, int end_index) override;
  QString attributes(int offset, int* start_offset, int* end_offset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int start_offset, int end_offset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int start_offset, int end_offset, const QString& text) override;

 private:
  QLineEdit* Edit() const;
  // The text as the box shows it to be read: none for a box that hides what is typed.
  bool TextReadable() const;
  // Where the box draws each place between characters of its shown text, from 0 to the length,
  // in the box's pixels: character k lies between places k and k + 1.
  std::vector<int> CaretPlaces() const;
  // The item of kind step items from the one at offset (-1 the one before, 0 it, 1 the one
  // after), with its start and end. The text is cut into characters, words and the runs between
  // them, sentences, or is one item for the line, the paragraph and no boundary; the end belongs
  // to the last item (no character is at it). Offset -2 stands for the caret, -1 for the end.
  // Where there is no such item, the empty text at 0 before the first, at the length after the
  // last; the empty text at -1 for an offset outside the text or a box that hides its text.
  QString TextAround(int offset, QAccessible::TextBoundaryType kind, int step, int* start_offset,
                     int* end_offset) const;
};

}  // namespace forms
