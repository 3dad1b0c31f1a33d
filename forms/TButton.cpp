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
  // Qt would click on Shift, Ctrl or Alt with Enter too.
  if (enter && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
    event->ignore();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace forms
