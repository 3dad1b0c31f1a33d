// The radio group Designer creates (ControlPlugin.h says why it is named so). Its radio items
// are its own, made from Items; Designer shows them but does not hold them as controls.
#pragma once

#include "designer/FollowsGeometry.h"
#include "forms/TRadioGroup.h"

class TRadioGroup : public forms_designer::FollowsGeometry<forms::TRadioGroup> {
  Q_OBJECT
  BMI_CONTROL_PROPERTIES(title, Caption, SetCaption)

 public:
  explicit TRadioGroup(QWidget* parent = nullptr) : FollowsGeometry(parent) {}
};
