// What every control of a form has besides its widget: its bounds in the form's client area
// and its place in the tab order. The bounds are kept apart from the widget's geometry, so
// that scrolling the form moves the widgets and leaves the bounds as the layout gave them.
#pragma once

#include <QPalette>
#include <QPoint>
#include <QWidget>
#include <vector>

#include "forms/Bounds.h"
#include "forms/BoundsSettings.h"
#include "forms/TColor.h"

namespace forms {

class TControl : public BoundsSettings {
 public:
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  QWidget* Widget() const { return widget_; }

  const Bounds& BoundsRect() const override { return bounds_; }
  // Controls that size themselves (AutoSize) adjust what is asked for, except while loading.
  void SetBounds(const Bounds& bounds) override;

  // -1 for a control that has no place in the tab order.
  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int tab_order) { tab_order_ = tab_order; }
  bool TabStop() const { return tab_stop_; }
  virtual void SetTabStop(bool tab_stop);
  // The widgets that take the focus for this control, in their order.
  virtual std::vector<QWidget*> FocusWidgets() const;

  // Loading: the settings are applied one by one and the control adjusts nothing until
  // Loaded, which comes once every control of the form has its settings.
  void BeginLoad() { loading_ = true; }
  virtual void Loaded();

  // Fitting to the screen: the bounds scaled by m ÷ d, then adjusted as after loading.
  virtual void ScaleBy(int m, int d);

  // The form's scroll position; the widget is placed that much up and to the left.
  void SetScrollOrigin(QPoint origin);

  // The form's colours changed, or the desktop's: a control with a fill of its own derives its
  // text colour anew.
  virtual void ColorsChanged() {}

 protected:
  TControl(QWidget* widget, bool tab_stop);
  // What the control makes of bounds asked for: labels take their text's size, edit boxes
  // their font's height.
  virtual Bounds Adjusted(const Bounds& bounds) const { return bounds; }
  // Re-applies the bounds after a change that alters Adjusted, such as the font.
  void Readjust() { SetBounds(bounds_); }
  // After the widget has been placed at new bounds.
  virtual void BoundsChanged() {}
  // The widget's palette with fill, a system colour taken from the desktop's, in fill_role, and
  // in text_role the form's colour of that role (its font's colour) made readable on the fill
  // (ReadableTextColor) for the active and inactive windows; the disabled group keeps the
  // form's shade, which is meant to recede. A yellow label under a dark desktop draws black
  // text, under a light one the form's own black.
  QPalette FilledPalette(TColor fill, QPalette::ColorRole fill_role,
                         QPalette::ColorRole text_role) const;
  // Sets the palette where it differs from the widget's, which otherwise stays shared.
  void SetPalette(const QPalette& palette);

 private:
  void Place();

  QWidget* widget_;
  Bounds bounds_;
  QPoint origin_;
  int tab_order_ = -1;
  bool tab_stop_;
  bool loading_ = false;
};

}  // namespace forms
