// A top-level window built from a stored layout. Left, Top, Width and Height are its outer
// bounds, frame included; its controls are placed in its client area and use its font. With
// Scaled the layout is fitted to the screen once loaded, and with AutoScroll the window shows
// scroll bars whenever its client area is smaller than what the controls cover.
#pragma once

#include <QColor>
#include <QMargins>
#include <QPalette>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <vector>

#include "forms/Bounds.h"
#include "forms/BoundsSettings.h"
#include "forms/Scroller.h"
#include "forms/TColor.h"
#include "forms/TFont.h"

class QScrollBar;

namespace forms {

class TControl;

class TForm : public QWidget, public BoundsSettings {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  FORMS_BOUNDS_PROPERTIES()
  Q_PROPERTY(forms::TColor Color READ Color WRITE SetColor)
  Q_PROPERTY(forms::TFont* Font READ Font)
  Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE SetPixelsPerInch)
  Q_PROPERTY(int TextHeight READ TextHeight WRITE SetTextHeight)
  Q_PROPERTY(bool Scaled READ Scaled WRITE SetScaled)
  Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE SetAutoScroll)

 public:
  explicit TForm(QWidget* parent = nullptr);
  ~TForm() override;

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }

  const Bounds& BoundsRect() const override { return bounds_; }
  void SetBounds(const Bounds& bounds) override;

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFont* Font() const { return font_; }

  int PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int ppi) { pixels_per_inch_ = ppi; }
  int TextHeight() const { return text_height_; }
  void SetTextHeight(int height) { text_height_ = height; }
  bool Scaled() const { return scaled_; }
  void SetScaled(bool scaled) { scaled_ = scaled; }
  bool AutoScroll() const { return auto_scroll_; }
  void SetAutoScroll(bool auto_scroll);

  // The window's close request, the same as the title bar's close box.
  void Close() { close(); }

  // Loading a layout (LayoutReader.h) comes to the form through these two: each control, made
  // with the form as its parent, in the layout's order, and then the end of loading, once
  // every control has its settings. The form then fixes the tab order from TabOrder, fits
  // itself to the screen when Scaled, and shows the scroll bars it needs.
  void AddControl(TControl* control) { controls_.push_back(control); }
  void Loaded();

  // The controls in the layout's order.
  const std::vector<TControl*>& Controls() const { return controls_; }
  // Only while the bars are needed; null before they ever were.
  QScrollBar* HorzScrollBar() const { return scroller_.Horizontal(); }
  QScrollBar* VertScrollBar() const { return scroller_.Vertical(); }
  QPoint ScrollPosition() const { return scroller_.Position(); }
  void ScrollTo(QPoint position) { scroller_.ScrollTo(position); }

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // How far the window is in taking its outer bounds, which it can do only once the window
  // manager has given it a frame.
  enum class FrameFit {
    kAwaitingFrame,      // not yet shown in the normal state with a frame
    kShownInOtherState,  // shown maximised or minimised first
    kSettling,           // restored from such a start; the bounds wait for the restore to settle
    kFitted,             // the bounds are the window's: moving or resizing it changes them
    kPlacing,            // fitted, and moving itself to its bounds, which those moves leave alone
  };

  void FixTabOrder();
  void FitToScreen();
  void ApplyFont();
  // The form's colour and its font's in its palette, the system colours as the desktop's.
  void ApplyColors();
  void SetPaletteColor(QPalette::ColorRole role, TColor color);
  // Each control on the form derives its colours from the form's palette anew.
  void ControlColorsChanged();
  void ApplyBounds();
  QMargins FrameMargins() const;
  bool InOtherState() const;  // maximised, minimised or full screen
  // After a show, a move, a resize or a change of state: the next step of FrameFit.
  void FitFrame();
  // On activation: the first one gives the focus to the first tab stop.
  void GiveFirstFocus();
  void UpdateScrollBars();
  void ScrollInView(QWidget* widget);
  QWidget* FirstTabStop() const;

  Bounds bounds_;
  TColor color_ = clBtnFace;
  TFont* font_;
  int pixels_per_inch_ = 96;
  int text_height_ = 0;
  bool scaled_ = true;
  bool auto_scroll_ = true;
  FrameFit frame_fit_ = FrameFit::kAwaitingFrame;
  std::vector<TControl*> controls_;
  std::vector<QWidget*> tab_chain_;
  Scroller scroller_;
};

}  // namespace forms
