// Designer places a control by its widget's geometry, both when it reads a layout and when the
// control is dragged. The control's bounds take that geometry, so that it sizes itself as in
// the program: a label to its text, an edit box to its font's height.
#pragma once

#include <QMoveEvent>
#include <QRect>
#include <QResizeEvent>
#include <QWidget>

#include "forms/LayoutFit.h"

namespace forms_designer {

template <class Control>
class FollowsGeometry : public Control {
 public:
  explicit FollowsGeometry(QWidget* parent) : Control(parent) {}

  // The geometry as Designer sets it.
  void SetGeometry(const QRect& geometry) {
    const forms::Bounds asked{geometry.x(), geometry.y(), geometry.width(), geometry.height()};
    // Placing the widget at its adjusted bounds comes back here with them, and ends.
    if (asked != this->BoundsRect()) this->SetBounds(asked);
  }

 protected:
  void moveEvent(QMoveEvent* event) override {
    Control::moveEvent(event);
    SetGeometry(this->geometry());
  }
  void resizeEvent(QResizeEvent* event) override {
    Control::resizeEvent(event);
    SetGeometry(this->geometry());
  }
};

}  // namespace forms_designer
