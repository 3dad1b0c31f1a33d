// A single-line edit box. Its height follows its font; with AutoSelect its whole text is
// selected whenever it gains the focus, except by a press of the left mouse button in it. Up
// and Down move the caret as Left and Right do. Gaining and losing the focus switch the input
// method that ImeName names, through the application's InputMethodSwitcher. Screen readers
// learn of it through TEditAccessible.
#pragma once

#include <QLineEdit>
#include <QString>

#include "forms/TColor.h"
#include "forms/TControl.h"

namespace forms {

// An edit box's height follows its font: the character cell plus four borders above and four
// below.
int EditHeight(int cell_height, int border = 1);

class TEdit : public QLineEdit, public TControl {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  FORMS_BOUNDS_PROPERTIES()
  Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
  Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
  Q_PROPERTY(forms::TColor Color READ Color WRITE SetColor)
  Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(QString ImeName READ ImeName WRITE SetImeName)

 public:
  explicit TEdit(QWidget* parent = nullptr);

  // The whole content; writing replaces it and shows it from its start, however long.
  QString Text() const { return text(); }
  void SetText(const QString& text);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool AutoSelect() const { return auto_select_; }
  void SetAutoSelect(bool auto_select) { auto_select_ = auto_select; }
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);
  // The input method to switch to while this box has the focus, by its display name
  // ("中文 (繁體) - 新注音"); see InputMethodSwitcher.
  QString ImeName() const { return ime_name_; }
  void SetImeName(const QString& name) { ime_name_ = name; }

 protected:
  Bounds Adjusted(const Bounds& bounds) const override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TColor color_ = clWindow;
  bool auto_select_ = true;
  bool auto_size_ = true;
  QString ime_name_;
};

}  // namespace forms
