// A push button. While it has the focus it is the window's default button and shows it: Enter
// without Shift, Ctrl or Alt clicks it, and so does a bare Space. A click runs OnClick with the
// button as Sender, inside the guard that hands errors to the error report.
#pragma once

#include <QByteArray>
#include <QPushButton>
#include <QString>
#include <functional>

#include "forms/TControl.h"

namespace forms {

class TButton : public QPushButton, public TControl {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  FORMS_BOUNDS_PROPERTIES()
  Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
  Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
  Q_PROPERTY(QByteArray OnClick READ OnClickName WRITE SetOnClickName)

 public:
  using Handler = std::function<void(QObject* sender)>;

  explicit TButton(QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }

  // The name of the form's handler, as the layout gives it; bound when the form is loaded.
  QByteArray OnClickName() const { return on_click_name_; }
  void SetOnClickName(const QByteArray& name) { on_click_name_ = name; }
  void SetOnClick(Handler handler) { on_click_ = std::move(handler); }

  // Runs OnClick, if any. An error it raises goes to the error report and ends here.
  void Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QByteArray on_click_name_;
  Handler on_click_;
};

}  // namespace forms
