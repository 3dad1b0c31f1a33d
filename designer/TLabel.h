// The label Designer creates (ControlPlugin.h says why it is named so).
#pragma once

#include <QByteArray>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include "designer/FollowsGeometry.h"
#include "forms/TLabel.h"

class TLabel : public forms_designer::FollowsGeometry<forms::TLabel> {
  Q_OBJECT
  Q_PROPERTY(QByteArray Color READ ColorIdent WRITE SetColorIdent)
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
  explicit TLabel(QWidget* parent = nullptr) : FollowsGeometry(parent) {}

  QByteArray ColorIdent() const;
  void SetColorIdent(const QByteArray& ident);
};
