// The label Designer creates (ControlPlugin.h says why it is named so).
#pragma once

#include <QByteArray>

#include "designer/FollowsGeometry.h"
#include "forms/TLabel.h"

class TLabel : public forms_designer::FollowsGeometry<forms::TLabel> {
  Q_OBJECT
  Q_PROPERTY(QByteArray Color READ ColorIdent WRITE SetColorIdent)
  BMI_CONTROL_PROPERTIES(text, Caption, SetCaption)

 public:
  explicit TLabel(QWidget* parent = nullptr) : FollowsGeometry(parent) {}

  QByteArray ColorIdent() const;
  void SetColorIdent(const QByteArray& ident);
};
