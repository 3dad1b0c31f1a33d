#include "forms/TEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QValidator>
#include <QVariant>
#include <algorithm>
#include <cstddef>
#include <vector>

#include "forms/TextLanguage.h"

namespace forms {

TEditAccessible::TEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {
  addControllingSignal(QStringLiteral("textChanged(const QString&)"));
  addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit* TEditAccessible::Edit() const { return static_cast<QLineEdit*>(widget()); }

bool TEditAccessible::TextReadable() const { return Edit()->echoMode() == QLineEdit::Normal; }

QString TEditAccessible::text(QAccessible::Text t) const {
  QString str;
  if (t == QAccessible::Value) {
    const QLineEdit::EchoMode mode = Edit()->echoMode();
    if (mode == QLineEdit::Normal)
      str = Edit()->text();
    else if (mode != QLineEdit::NoEcho)
      str = QString(Edit()->text().size(), u'*');
  }
  if (str.isEmpty()) str = QAccessibleWidget::text(t);  // the name: the label's caption
  if (str.isEmpty() && t == QAccessible::Description) str = Edit()->placeholderText();
  return str;
}

void TEditAccessible::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) {
    QAccessibleWidget::setText(t, text);
    return;
  }
  QString value = text;
  int pos = 0;
  if (const QValidator* v = Edit()->validator();
      v && v->validate(value, pos) != QValidator::Acceptable)
    return;
  Edit()->setText(value);
}

QAccessible::State TEditAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = true;
  state.selectableText = true;
  if (Edit()->isReadOnly()) state.readOnly = true;
  if (Edit()->echoMode() != QLineEdit::Normal) state.passwordEdit = true;
  return state;
}

void* TEditAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

void TEditAccessible::selection(int selection_index, int* start_offset, int* end_offset) const {
  *start_offset = *end_offset = 0;
  if (selection_index != 0 || !Edit()->hasSelectedText()) return;
  *start_offset = Edit()->selectionStart();
  *end_offset = *start_offset + Edit()->selectionLength();
}

int TEditAccessible::selectionCount() const { return Edit()->hasSelectedText() ? 1 : 0; }

void TEditAccessible::addSelection(int start_offset, int end_offset) {
  setSelection(0, start_offset, end_offset);  // a line edit has one selection at most
}

void TEditAccessible::removeSelection(int selection_index) {
  if (selection_index == 0) Edit()->deselect();
}

void TEditAccessible::setSelection(int selection_index, int start_offset, int end_offset) {
  if (selection_index == 0) Edit()->setSelection(start_offset, end_offset - start_offset);
}

int TEditAccessible::cursorPosition() const { return Edit()->cursorPosition(); }

void TEditAccessible::setCursorPosition(int position) { Edit()->setCursorPosition(position); }

QString TEditAccessible::text(int start_offset, int end_offset) const {
  if (start_offset > end_offset || !TextReadable()) return QString();
  return Edit()->text().mid(start_offset, end_offset - start_offset);
}

namespace {

// The places from 0 to the length of text where items of the kind begin or end: characters
// (grapheme clusters), words and the runs between them, sentences as Qt's boundary finder cuts
// them (a place where nothing begins or ends, such as between two ideographs, cuts nothing, as
// in Qt's own answers); the box's one line for the line, the paragraph and no boundary. The
// finder is only walked forward from 0 and left at the end: asked for the item at the end,
// Qt's own answer walks on from there for ever.
std::vector<int> ItemPlaces(const QString& text, QAccessible::TextBoundaryType kind) {
  const int length = static_cast<int>(text.size());
  std::vector<int> places{0};
  QTextBoundaryFinder::BoundaryType type = QTextBoundaryFinder::Grapheme;
  switch (kind) {
    case QAccessible::CharBoundary:
      break;
    case QAccessible::WordBoundary:
      type = QTextBoundaryFinder::Word;
      break;
    case QAccessible::SentenceBoundary:
      type = QTextBoundaryFinder::Sentence;
      break;
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary:
      if (length > 0) places.push_back(length);
      return places;
  }
  QTextBoundaryFinder finder(type, text);
  for (int place = finder.toNextBoundary(); 0 < place && place < length;
       place = finder.toNextBoundary())
    if (finder.boundaryReasons() &
        (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem))
      places.push_back(place);
  if (length > 0) places.push_back(length);
  return places;
}

}  // namespace

QString TEditAccessible::TextAround(int offset, QAccessible::TextBoundaryType kind, int step,
                                    int* start_offset, int* end_offset) const {
  *start_offset = *end_offset = -1;
  const QString text = Edit()->text();
  const int length = static_cast<int>(text.size());
  if (offset == -2) offset = cursorPosition();
  if (offset == -1) offset = length;
  if (!TextReadable() || offset < 0 || offset > length) return QString();
  const std::vector<int> places = ItemPlaces(text, kind);
  const int items = static_cast<int>(places.size()) - 1;
  // The item holding offset; the end belongs to the last item, but to no character.
  int at =
      static_cast<int>(std::upper_bound(places.begin(), places.end(), offset) - places.begin()) - 1;
  if (offset == length && kind != QAccessible::CharBoundary) at = std::max(items - 1, 0);
  const int wanted = at + step;
  if (wanted < 0 || wanted >= items) {
    // Nothing there: the empty text where the items end.
    *start_offset = *end_offset = wanted < 0 ? 0 : length;
    return QString();
  }
  *start_offset = places[static_cast<std::size_t>(wanted)];
  *end_offset = places[static_cast<std::size_t>(wanted) + 1];
  return text.mid(*start_offset, *end_offset - *start_offset);
}

QString TEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary_type,
                                          int* start_offset, int* end_offset) const {
  return TextAround(offset, boundary_type, -1, start_offset, end_offset);
}

QString TEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary_type,
                                         int* start_offset, int* end_offset) const {
  return TextAround(offset, boundary_type, 1, start_offset, end_offset);
}

QString TEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary_type,
                                      int* start_offset, int* end_offset) const {
  return TextAround(offset, boundary_type, 0, start_offset, end_offset);
}

int TEditAccessible::characterCount() const { return static_cast<int>(Edit()->text().size()); }

std::vector<int> TEditAccessible::CaretPlaces() const {
  const QString shown = Edit()->displayText();
  QTextLayout layout(shown, Edit()->font());
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  // The box tells where its caret is drawn, scrolling included: Qt's line edit gives an input
  // method a rectangle that starts five pixels before the caret (QWidgetLineControl::rectForPos,
  // whatever the caret's width). Its layout is this one, so every other place lies as far from
  // the caret as the layout says.
  constexpr int kCaretRectangleLead = 5;
  const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const int origin =
      caret.x() + kCaretRectangleLead - qRound(line.cursorToX(Edit()->cursorPosition()));
  std::vector<int> places;
  places.reserve(static_cast<std::size_t>(shown.size()) + 1);
  for (int k = 0; k <= shown.size(); ++k) places.push_back(origin + qRound(line.cursorToX(k)));
  return places;
}

QRect TEditAccessible::characterRect(int offset) const {
  const std::vector<int> places = CaretPlaces();
  if (offset < 0 || offset + 1 >= static_cast<int>(places.size())) return QRect();
  const auto [left, right] = std::minmax(places[static_cast<std::size_t>(offset)],
                                         places[static_cast<std::size_t>(offset) + 1]);
  const int height = QFontMetrics(Edit()->font()).height();
  const QRect r(left, Edit()->contentsRect().center().y() - height / 2, right - left, height);
  return QRect(Edit()->mapToGlobal(r.topLeft()), r.size());
}

int TEditAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = Edit()->mapFromGlobal(point);
  const std::vector<int> places = CaretPlaces();
  for (std::size_t k = 0; k + 1 < places.size(); ++k) {
    const auto [left, right] = std::minmax(places[k], places[k + 1]);
    if (left <= local.x() && local.x() < right) return static_cast<int>(k);
  }
  // Before the text or after it: the nearest place, as the box finds it.
  return Edit()->cursorPositionAt(local);
}

void TEditAccessible::scrollToSubstring(int start_index, int end_index) {
  // The box scrolls to show the caret: its end first, then its start.
  Edit()->setCursorPosition(end_index);
  Edit()->setCursorPosition(start_index);
}

QString TEditAccessible::attributes(int /*offset*/, int* start_offset, int* end_offset) const {
  // One run over the whole text, whatever the offset: the box has one font and one colour.
  *start_offset = 0;
  *end_offset = characterCount();
  const QString language = TextReadable() ? TextLanguage(Edit()->text()) : QString();
  return language.isEmpty() ? QString() : QStringLiteral("language:%1;").arg(language);
}

void TEditAccessible::deleteText(int start_offset, int end_offset) {
  Edit()->setText(Edit()->text().remove(start_offset, end_offset - start_offset));
}

void TEditAccessible::insertText(int offset, const QString& text) {
  Edit()->setText(Edit()->text().insert(offset, text));
}

void TEditAccessible::replaceText(int start_offset, int end_offset, const QString& text) {
  Edit()->setText(Edit()->text().replace(start_offset, end_offset - start_offset, text));
}

}  // namespace forms
