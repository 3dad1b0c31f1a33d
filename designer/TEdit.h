// The edit box Designer creates (ControlPlugin.h says why it is named so).
#pragma once

#include <QByteArray>

#include "designer/FollowsGeometry.h"
#include "forms/TEdit.h"

class TEdit : public forms_designer::FollowsGeometry<forms::TEdit> {
  Q_OBJECT
  Q_PROPERTY(QByteArray Color READ ColorIdent WRITE SetColorIdent)
  BMI_CONTROL_PROPERTIES(text, Text, SetText)

 public:
  explicit TEdit(QWidget* parent = nullptr) : FollowsGeometry(parent) {}

  QByteArray ColorIdent() const;
  void SetColorIdent(const QByteArray& ident);
};
