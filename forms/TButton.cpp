#include "forms/TButton.h"

#include <QKeyEvent>

#include "forms/ErrorReport.h"

namespace forms {

TButton::TButton(QWidget* parent) : QPushButton(parent), TControl(this, true) {
  setFocusPolicy(Qt::StrongFocus);
  // Outside a dialog Qt makes a button the default only with autoDefault; it then shows the
  // default frame while it has the focus and clicks on Enter.
  setAutoDefault(true);
  connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TButton::Click() {
  Guarded([this] {
    if (on_click_) on_click_(this);
  });
}

void TButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool space = event->key() == Qt::Key_Space;
  // Qt would click on Shift, Ctrl or Alt with Enter too, and on Space with any modifier.
  // Space with a modifier is the input methods' toggle (Ctrl+Space, Super+Space, Shift+Space);
  // ignored here, it is the window's to pass on and never clicks.
  const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
  if ((enter && (held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) ||
      (space && held != Qt::NoModifier)) {
    event->ignore();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace forms
