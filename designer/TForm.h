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

#include "forms/TForm.h"

class TForm : public forms::TForm {
  Q_OBJECT
  Q_PROPERTY(QByteArray Color READ ColorIdent WRITE SetColorIdent)
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(QString windowTitle READ Caption WRITE SetCaption DESIGNABLE false)
  Q_PROPERTY(QFont font READ font WRITE setFont DESIGNABLE false)
  Q_PROPERTY(QPalette palette READ palette WRITE setPalette DESIGNABLE false)
  Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet DESIGNABLE false)

 public:
  // Inside Designer's form window, not a window of its own.
  explicit TForm(QWidget* parent = nullptr);

  QByteArray ColorIdent() const;
  void SetColorIdent(const QByteArray& ident);
  void SetLeft(int left) { KeepingCanvas(&forms::TForm::SetLeft, left); }
  void SetTop(int top) { KeepingCanvas(&forms::TForm::SetTop, top); }
  void SetWidth(int width) { KeepingCanvas(&forms::TForm::SetWidth, width); }
  void SetHeight(int height) { KeepingCanvas(&forms::TForm::SetHeight, height); }

 protected:
  bool event(QEvent* event) override;

 private:
  void KeepingCanvas(void (forms::TForm::*set)(int), int value);
  void ApplyFontSetting(const QByteArray& name);
};
