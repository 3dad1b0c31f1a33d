// A single-line edit box. Its height follows its font; with AutoSelect its whole text is
// selected whenever it gains the focus, except by a press of the left mouse button in it. Up
// and Down move the caret as Left and Right do. Its focus changes go to the focus hook, through
// which the application switches the input method that ImeName names. A composition still open
// as the focus leaves (Tab, Shift+Tab, another window) lands in the box as text first, and the
// input method is told to forget it. Screen readers learn of it through TEditAccessible.
#pragma once

#include <QLineEdit>
#include <QString>
#include <functional>

#include "forms/TColor.h"
#include "forms/TControl.h"

namespace forms {

// An edit box's height follows its font: the character cell plus four borders above and four
// below.
int EditHeight(int cell_height, int border = 1);

// A focus change of an edit box, as the focus hook is told of it.
struct EditFocusChange {
  bool gained = false;  // the box gained the focus; else it lost it
  QString ime_name;     // the box's ImeName
  // The focus went to no window of this application: another program's, or none.
  bool leaves_application = false;
};
using EditFocusHook = std::function<void(const EditFocusChange& change)>;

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
  // ("中文 (繁體) - 新注音"); the focus hook decides what it turns on.
  QString ImeName() const { return ime_name_; }
  void SetImeName(const QString& name) { ime_name_ = name; }

  // What every box calls as it gains or loses the focus (a popup's coming and going left out),
  // after Qt has handled the change; empty, the default, calls nothing.
  static void SetFocusHook(EditFocusHook hook);
  // Whether every box ends an open composition itself as the focus leaves (the default): where
  // Qt composes through a framework's own module, which on Qt 6.8 clears it as the focus moves.
  // Off where the compositor keeps it for the next box (Wayland's text-input), which would give
  // it twice.
  static void SetCommitsComposition(bool commits);

  // The text is drawn in the form's font colour where that keeps 4.5 : 1 on the box's colour,
  // else in black or white (ReadableTextColor).
  void ColorsChanged() override;

 protected:
  Bounds Adjusted(const Bounds& bounds) const override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The open composition, if any, becomes text, and the input method forgets it.
  void CommitComposition();

  QString composition_;  // the input method's text being composed, not yet in the box
  TColor color_ = clWindow;
  bool auto_select_ = true;
  bool auto_size_ = true;
  QString ime_name_;
};

}  // namespace forms
