// The form Designer creates (ControlPlugin.h says why it is named so). Designer's canvas is
// its geometry, which the program does not read; Left, Top, Width and Height are the window's
// place and outer size on the screen, and setting them leaves the canvas as it is. The font
// settings (Font.Name, Font.Height…) have names no property can have, so Designer holds them
// as dynamic properties and the form applies each one to its font as it is set.
#pragma once

#include <QByteArray>
#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QString>

#include "forms/Bounds.h"
#include "forms/TForm.h"

class TForm : public forms::TForm {
  Q_OBJECT
  Q_PROPERTY(QByteArray Color READ ColorIdent WRITE SetColorIdent)
  Q_PROPERTY(QString windowTitle READ Caption WRITE SetCaption DESIGNABLE false)
  Q_PROPERTY(QFont font READ font WRITE setFont DESIGNABLE false)
  Q_PROPERTY(QPalette palette READ palette WRITE setPalette DESIGNABLE false)
  Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet DESIGNABLE false)

 public:
  // Inside Designer's form window, not a window of its own.
  explicit TForm(QWidget* parent = nullptr);

  QByteArray ColorIdent() const;
  void SetColorIdent(const QByteArray& ident);
  // The window's place and outer size; the canvas stays as it is.
  void SetBounds(const forms::Bounds& bounds) override;

 protected:
  bool event(QEvent* event) override;

 private:
  // Applies the dynamic property of that name to the setting of that name, if it has a dot.
  void ApplyDynamicSetting(const QByteArray& name);
};
