// A captioned frame holding one radio item per entry of Items, laid out in Columns. The checked
// item (ItemIndex) is the group's only tab stop; the group itself takes no focus. Arrow keys
// move the focus, and the check, to the other items.
#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <vector>

#include "forms/Bounds.h"
#include "forms/TControl.h"

class QRadioButton;

namespace forms {

// The items of a radio group of the given size, laid out in columns that fill from the top:
// item i is in column i ÷ rows. Positions are relative to the group.
std::vector<Bounds> RadioItemBounds(int width, int height, int count, int columns, int cell_height);

class TRadioGroup : public QGroupBox, public TControl {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  FORMS_BOUNDS_PROPERTIES()
  Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
  Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
  Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  QString Caption() const { return title(); }
  void SetCaption(const QString& caption) { setTitle(caption); }
  QStringList Items() const;
  void SetItems(const QStringList& items);
  int Columns() const { return columns_; }
  void SetColumns(int columns);
  // -1 when no item is checked.
  int ItemIndex() const;
  void SetItemIndex(int index);

  const std::vector<QRadioButton*>& Buttons() const { return buttons_; }
  std::vector<QWidget*> FocusWidgets() const override;

 protected:
  void BoundsChanged() override { ArrangeButtons(); }
  void changeEvent(QEvent* event) override;

 private:
  void ArrangeButtons();
  void UpdateTabStops();

  std::vector<QRadioButton*> buttons_;
  int columns_ = 1;
};

}  // namespace forms
