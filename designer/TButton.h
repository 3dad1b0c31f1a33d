// The push button Designer creates (ControlPlugin.h says why it is named so).
#pragma once

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include "designer/FollowsGeometry.h"
#include "forms/TButton.h"

class TButton : public forms_designer::FollowsGeometry<forms::TButton> {
  Q_OBJECT
  Q_PROPERTY(QRect geometry READ geometry WRITE SetGeometry)
  // The layout keeps the bounds as the geometry.
  Q_PROPERTY(int Left READ Left WRITE SetLeft DESIGNABLE false)
  Q_PROPERTY(int Top READ Top WRITE SetTop DESIGNABLE false)
  Q_PROPERTY(int Width READ Width WRITE SetWidth DESIGNABLE false)
  Q_PROPERTY(int Height READ Height WRITE SetHeight DESIGNABLE false)
  Q_PROPERTY(QString text READ Caption WRITE SetCaption DESIGNABLE false)
  Q_PROPERTY(QFont font READ font WRITE setFont DESIGNABLE false)
  Q_PROPERTY(QPalette palette READ palette WRITE setPalette DESIGNABLE false)
  Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet DESIGNABLE false)

 public:
  explicit TButton(QWidget* parent = nullptr) : FollowsGeometry(parent) {}
};
