// A label: a caption on its own colour, sized to its text, that never takes the focus and does
// nothing when clicked. FocusControl names the control it labels, which takes its caption as
// its accessible name.
#pragma once

#include <QByteArray>
#include <QLabel>
#include <QString>

#include "forms/TColor.h"
#include "forms/TControl.h"

namespace forms {

class TLabel : public QLabel, public TControl {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  FORMS_BOUNDS_PROPERTIES()
  Q_PROPERTY(forms::TColor Color READ Color WRITE SetColor)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(QByteArray FocusControl READ FocusControl WRITE SetFocusControl)

 public:
  explicit TLabel(QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  // Without a colour of its own the label shows its form's.
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);
  QByteArray FocusControl() const { return focus_control_; }
  void SetFocusControl(const QByteArray& name);

  // Binds FocusControl to the sibling of that name; raises EReadError if there is none.
  void Loaded() override;
  // With a colour of its own, the text is drawn in the form's font colour where that keeps
  // 4.5 : 1 on it, else in black or white (ReadableTextColor).
  void ColorsChanged() override;

 protected:
  Bounds Adjusted(const Bounds& bounds) const override;
  void changeEvent(QEvent* event) override;

 private:
  TColor color_ = clBtnFace;
  bool own_color_ = false;
  bool auto_size_ = true;
  QByteArray focus_control_;
};

}  // namespace forms
