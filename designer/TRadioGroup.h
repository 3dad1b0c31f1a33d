// The radio group Designer creates (ControlPlugin.h says why it is named so). Its radio items
// are its own, made from Items; Designer shows them but does not hold them as controls.
#pragma once

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include "designer/FollowsGeometry.h"
#include "forms/TRadioGroup.h"

class TRadioGroup : public forms_designer::FollowsGeometry<forms::TRadioGroup> {
  Q_OBJECT
  Q_PROPERTY(QRect geometry READ geometry WRITE SetGeometry)
  // The layout keeps the bounds as the geometry.
  Q_PROPERTY(int Left READ Left WRITE SetLeft DESIGNABLE false)
  Q_PROPERTY(int Top READ Top WRITE SetTop DESIGNABLE false)
  Q_PROPERTY(int Width READ Width WRITE SetWidth DESIGNABLE false)
  Q_PROPERTY(int Height READ Height WRITE SetHeight DESIGNABLE false)
  Q_PROPERTY(QString title READ Caption WRITE SetCaption DESIGNABLE false)
  Q_PROPERTY(QFont font READ font WRITE setFont DESIGNABLE false)
  Q_PROPERTY(QPalette palette READ palette WRITE setPalette DESIGNABLE false)
  Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet DESIGNABLE false)

 public:
  explicit TRadioGroup(QWidget* parent = nullptr) : FollowsGeometry(parent) {}
};
