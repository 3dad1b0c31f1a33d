// The push button Designer creates (ControlPlugin.h says why it is named so).
#pragma once

#include "designer/FollowsGeometry.h"
#include "forms/TButton.h"

class TButton : public forms_designer::FollowsGeometry<forms::TButton> {
  Q_OBJECT
  BMI_CONTROL_PROPERTIES(text, Caption, SetCaption)

 public:
  explicit TButton(QWidget* parent = nullptr) : FollowsGeometry(parent) {}
};
