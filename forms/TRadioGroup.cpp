/*
 * Items are rebuilt by SetItems, placed by ArrangeButtons through RadioItemBounds whenever the
 * bounds, font, columns or items change, and kept to a single tab stop by UpdateTabStops after
 * every toggle or index change. RadioItem reads the group's Buttons list on each arrow key, so the
 * list's order decides both the layout and the keyboard cycle.
 */
#include "forms/TRadioGroup.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QRadioButton>
#include <algorithm>

#include "forms/GroupFrameStyle.h"

namespace forms {
namespace {

// A radio item that takes a click anywhere in its rectangle, not only on its circle and text,
// and whose arrow keys move to the item before or after it in the group, whatever the layout.
class RadioItem : public QRadioButton {
 public:
  RadioItem(const QString& text, TRadioGroup* group) : QRadioButton(text, group), group_(group) {}

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
    const bool forth = key == Qt::Key_Right || key == Qt::Key_Down;
    const std::vector<QRadioButton*>& items = group_->Buttons();
    const auto it = std::find(items.begin(), items.end(), this);
    // An item not found in the list also covers an empty list, so n below is never zero.
    if ((!back && !forth) || it == items.end()) {
      QRadioButton::keyPressEvent(event);
      return;
    }
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(items.size());
    // Moving back adds n - 1 so the index wraps without going negative: with 3 items, back from 0
    // gives (0 + 2) % 3 = 2, and forth from 2 gives 0.
    const std::ptrdiff_t next = ((it - items.begin()) + (back ? n - 1 : 1)) % n;
    QRadioButton* target = items[static_cast<std::size_t>(next)];
    target->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    // Checking the target emits toggled, which moves the tab stop to it.
    target->setChecked(true);
  }

 private:
  TRadioGroup* group_;
};

}  // namespace

// Worked example: width 210, height 100, 5 items, 2 columns, cell height 15 give 3 rows, items 100
// wide and 26 high (free height 80), the first row at 17; item 3 starts column 1 at (108, 17).
std::vector<Bounds> RadioItemBounds(int width, int height, int count, int columns,
                                    int cell_height) {
  std::vector<Bounds> items;
  // An empty count returns before rows would be zero in the divisions below.
  if (count <= 0) return items;
  columns = std::max(columns, 1);
  const int rows = (count + columns - 1) / columns;
  const int item_width = std::max(0, (width - 10) / columns);
  const int free_height = std::max(0, height - cell_height - 5);
  const int item_height = free_height / rows;
  const int top = cell_height + 1 + (free_height % rows) / 2;
  items.reserve(count);
  for (int i = 0; i < count; ++i)
    items.push_back(
        {8 + (i / rows) * item_width, top + (i % rows) * item_height, item_width, item_height});
  return items;
}

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), TControl(this, false) {
  setFocusPolicy(Qt::NoFocus);
  setStyle(GroupFrameStyle::Instance());
}

QStringList TRadioGroup::Items() const {
  QStringList items;
  for (const QRadioButton* b : buttons_) items.push_back(b->text());
  return items;
}

void TRadioGroup::SetItems(const QStringList& items) {
  // The checked index is taken before the old items are deleted and restored only if the new list
  // still has that many items.
  const int checked = ItemIndex();
  for (QRadioButton* b : buttons_) delete b;
  buttons_.clear();
  for (const QString& item : items) {
    QRadioButton* b = new RadioItem(item, this);
    // Every change of check, by click, arrow key or SetItemIndex, re-picks the tab stop.
    connect(b, &QAbstractButton::toggled, this, [this] { UpdateTabStops(); });
    buttons_.push_back(b);
    // A child added to a widget already shown stays hidden until shown itself.
    if (isVisible()) b->show();
  }
  if (checked >= 0 && checked < static_cast<int>(buttons_.size()))
    buttons_[static_cast<std::size_t>(checked)]->setChecked(true);
  UpdateTabStops();
  ArrangeButtons();
}

void TRadioGroup::SetColumns(int columns) {
  columns_ = std::max(1, columns);
  ArrangeButtons();
}

int TRadioGroup::ItemIndex() const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

void TRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < static_cast<int>(buttons_.size())) {
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
  } else {
    // An exclusive item cannot be unchecked directly.
    for (QRadioButton* b : buttons_) b->setAutoExclusive(false);
    for (QRadioButton* b : buttons_) b->setChecked(false);
    for (QRadioButton* b : buttons_) b->setAutoExclusive(true);
  }
  UpdateTabStops();
}

std::vector<QWidget*> TRadioGroup::FocusWidgets() const {
  return {buttons_.begin(), buttons_.end()};
}

void TRadioGroup::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange) ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
  const std::vector<Bounds> items =
      RadioItemBounds(width(), height(), static_cast<int>(buttons_.size()), columns_,
                      QFontMetrics(font()).height());
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setGeometry(items[i].left, items[i].top, items[i].width, items[i].height);
}

void TRadioGroup::UpdateTabStops() {
  // Qt would take every item as a tab stop until one of them has had the focus. Without a
  // checked item the first one is the stop.
  const int checked = ItemIndex();
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // Items that are not the stop keep ClickFocus, so a click still focuses them while Tab skips
    // them.
    const bool stop = static_cast<int>(i) == (checked < 0 ? 0 : checked);
    buttons_[i]->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

}  // namespace forms
