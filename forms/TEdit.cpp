#include "forms/TEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPalette>
#include <utility>

#include "forms/TEditAccessible.h"

namespace forms {

namespace {

EditFocusHook& FocusHook() {
  static EditFocusHook hook;
  return hook;
}

// The factory that Qt asks for the interface of an object, with each class name from the
// object's own up to QObject's: TEdit's comes before QLineEdit's, whose interface it replaces.
QAccessibleInterface* CreateAccessible(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(TEdit::staticMetaObject.className())) return nullptr;
  auto* edit = qobject_cast<TEdit*>(object);
  return edit ? new TEditAccessible(edit) : nullptr;
}

bool& CommitsComposition() {
  static bool commits = true;
  return commits;
}

}  // namespace

int EditHeight(int cell_height, int border) { return cell_height + 8 * border; }

void TEdit::SetFocusHook(EditFocusHook hook) { FocusHook() = std::move(hook); }

void TEdit::SetCommitsComposition(bool commits) { CommitsComposition() = commits; }

TEdit::TEdit(QWidget* parent) : QLineEdit(parent), TControl(this, true) {
  setFocusPolicy(Qt::StrongFocus);
  // Qt keeps a factory once (a second install is ignored) and drops them all when the
  // application ends, so each box installs it: also a later application's boxes have it.
  QAccessible::installFactory(&CreateAccessible);
  ColorsChanged();
}

void TEdit::SetText(const QString& text) {
  setText(text);
  setCursorPosition(0);  // Qt would leave the caret, and the view, at the end
}

void TEdit::SetColor(TColor color) {
  color_ = color;
  ColorsChanged();
}

void TEdit::ColorsChanged() {
  QPalette p = FilledPalette(color_, QPalette::Base, QPalette::Text);
  // The selection shows only while the box has the focus: Qt keeps it when the window is
  // deactivated, so it is drawn invisibly then.
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             p.color(QPalette::Inactive, QPalette::Text));
  SetPalette(p);
}

void TEdit::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  Readjust();
}

Bounds TEdit::Adjusted(const Bounds& bounds) const {
  if (!auto_size_) return bounds;
  return {bounds.left, bounds.top, bounds.width, EditHeight(QFontMetrics(font()).height())};
}

void TEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) Readjust();
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  // A single-line box has no lines to move between: Up moves the caret as Left does and Down
  // as Right, with the same modifiers (Shift extends the selection). Qt leaves them unused.
  const int key = event->key();
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    QKeyEvent as_arrow(event->type(), key == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                       event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                       event->nativeModifiers(), QString(), event->isAutoRepeat(),
                       static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&as_arrow);
    event->setAccepted(as_arrow.isAccepted());
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // A popup closing hands the focus back without the box ever having lost it.
  const bool left_press =
      event->reason() == Qt::MouseFocusReason && (QGuiApplication::mouseButtons() & Qt::LeftButton);
  if (auto_select_ && !left_press && event->reason() != Qt::PopupFocusReason) selectAll();
  if (event->reason() == Qt::PopupFocusReason) return;
  if (FocusHook()) FocusHook()({true, ime_name_, false});
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  composition_ = event->preeditString();
  QLineEdit::inputMethodEvent(event);
}

void TEdit::CommitComposition() {
  if (composition_.isEmpty() || !CommitsComposition()) return;
  QInputMethodEvent commit;
  commit.setCommitString(composition_);
  composition_.clear();
  QLineEdit::inputMethodEvent(&commit);
  // The framework still holds it: forgotten there, or it would come again in the next box.
  QGuiApplication::inputMethod()->reset();
}

bool TEdit::focusNextPrevChild(bool next) {
  // Before Qt moves the focus, which with ibus's module on Qt 6.8 clears the composition first.
  CommitComposition();
  return QLineEdit::focusNextPrevChild(next);
}

void TEdit::focusOutEvent(QFocusEvent* event) {
  // A popup (the box's own menu) takes the focus only for a moment.
  const bool popup = event->reason() == Qt::PopupFocusReason;
  if (!popup) CommitComposition();
  QLineEdit::focusOutEvent(event);
  if (popup) return;
  // Qt makes the window that takes the focus active before it tells the box: none of this
  // application's means another program's.
  const bool leaves =
      event->reason() == Qt::ActiveWindowFocusReason && !QApplication::activeWindow();
  if (FocusHook()) FocusHook()({false, ime_name_, leaves});
}

}  // namespace forms
