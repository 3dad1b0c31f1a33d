// Designer places a control by its widget's geometry, both when it reads a layout and when the
// control is dragged. The control's bounds take that geometry, so that it sizes itself as in
// the program: a label to its text, an edit box to its font's height.
#pragma once

#include <QFont>
#include <QMoveEvent>
#include <QPalette>
#include <QRect>
#include <QResizeEvent>
#include <QString>
#include <QWidget>

#include "forms/Bounds.h"
#include "forms/BoundsSettings.h"

// What a control of the layout shows Designer: its geometry (which the layout keeps as the
// bounds, so Left, Top, Width and Height stay out of the editor), and its text under Qt's name
// for it. Font, palette and style sheet are the layout's too, not Designer's to set. A macro,
// since moc reads no properties from a template base.
#define BMI_CONTROL_PROPERTIES(TEXT_NAME, TEXT_READ, TEXT_WRITE)                 \
  Q_PROPERTY(QRect geometry READ geometry WRITE SetGeometry)                     \
  FORMS_BOUNDS_PROPERTIES(DESIGNABLE false)                                      \
  Q_PROPERTY(QString TEXT_NAME READ TEXT_READ WRITE TEXT_WRITE DESIGNABLE false) \
  Q_PROPERTY(QFont font READ font WRITE setFont DESIGNABLE false)                \
  Q_PROPERTY(QPalette palette READ palette WRITE setPalette DESIGNABLE false)    \
  Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet DESIGNABLE false)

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
