/*
 * Keeps a control's bounds in form coordinates and places its widget there, shifted by the scroll
 * origin. While a layout is loading, bounds are stored as given; Loaded ends loading and readjusts
 * them. It also builds palettes for filled controls whose text stays readable on the fill.
 */
#include "forms/TControl.h"

#include <algorithm>

#include "forms/LayoutFit.h"
#include "forms/ReadableText.h"

namespace forms {

TControl::TControl(QWidget* widget, bool tab_stop) : widget_(widget), tab_stop_(tab_stop) {}

void TControl::SetBounds(const Bounds& bounds) {
  // Adjustment is skipped during loading, and Loaded calls Readjust afterwards.
  bounds_ = loading_ ? bounds : Adjusted(bounds);
  Place();
  BoundsChanged();
}

void TControl::SetTabStop(bool tab_stop) {
  tab_stop_ = tab_stop;
  // A control with no focus at all stays so; the tab stop only switches between tab and click
  // focus.
  if (widget_->focusPolicy() != Qt::NoFocus)
    widget_->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
}

std::vector<QWidget*> TControl::FocusWidgets() const {
  if (widget_->focusPolicy() == Qt::NoFocus) return {};
  return {widget_};
}

void TControl::Loaded() {
  loading_ = false;
  Readjust();
}

void TControl::ScaleBy(int m, int d) { SetBounds(ScaleBounds(bounds_, m, d)); }

void TControl::SetScrollOrigin(QPoint origin) {
  if (origin == origin_) return;
  origin_ = origin;
  Place();
}

QPalette TControl::FilledPalette(TColor fill, QPalette::ColorRole fill_role,
                                 QPalette::ColorRole text_role) const {
  const QPalette system = SystemColors();
  const QWidget* form = widget_->parentWidget();
  const QPalette text = form ? form->palette() : system;
  QPalette p = widget_->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor f = fill.ToQColor(system, g);
    const QColor t = text.color(g, text_role);
    p.setColor(g, fill_role, f);
    // Disabled text keeps the form's own colour; other groups get text readable on their fill.
    p.setColor(g, text_role, g == QPalette::Disabled ? t : ReadableTextColor(f, t));
  }
  return p;
}

void TControl::SetPalette(const QPalette& palette) {
  if (palette != widget_->palette()) widget_->setPalette(palette);
}

void TControl::Place() {
  // The scroll origin is subtracted: left 100 with origin x 40 puts the widget at x 60; a negative
  // size becomes 0.
  widget_->setGeometry(bounds_.left - origin_.x(), bounds_.top - origin_.y(),
                       std::max(0, bounds_.width), std::max(0, bounds_.height));
}

}  // namespace forms
