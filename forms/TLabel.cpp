#include "forms/TLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include "forms/EReadError.h"

namespace forms {

TLabel::TLabel(QWidget* parent) : QLabel(parent), TControl(this, false) {
  // Captions are shown as they are: no markup, no accelerator characters.
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
  Readjust();
}

void TLabel::SetColor(TColor color) {
  color_ = color;
  own_color_ = true;
  ColorsChanged();
}

void TLabel::ColorsChanged() {
  if (own_color_)
    SetPalette(FilledPalette(SurfaceColor(color_), QPalette::Window, QPalette::WindowText));
}

void TLabel::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  Readjust();
}

void TLabel::SetFocusControl(const QByteArray& name) { focus_control_ = name; }

void TLabel::Loaded() {
  if (!focus_control_.isEmpty()) {
    QWidget* target = parentWidget()
                          ? parentWidget()->findChild<QWidget*>(QString::fromUtf8(focus_control_),
                                                                Qt::FindDirectChildrenOnly)
                          : nullptr;
    if (!target)
      throw EReadError(objectName().toStdString() + ".FocusControl: no control named " +
                       focus_control_.toStdString());
    setBuddy(target);
  }
  TControl::Loaded();
}

Bounds TLabel::Adjusted(const Bounds& bounds) const {
  if (!auto_size_) return bounds;
  // One line of text in the label's font: as wide as its advance, as high as the line with
  // the fallback fonts for other scripts included.
  const QFontMetrics metrics(font());
  return {bounds.left, bounds.top, metrics.horizontalAdvance(text()),
          metrics.size(Qt::TextSingleLine, text()).height()};
}

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) Readjust();
}

}  // namespace forms
