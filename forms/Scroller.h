// The scrolling of a window whose controls can reach past its client area: a bar for each
// direction in which they do (ScrollBars.h), the square between two bars covered, and the
// position the controls are shown from. The window moves its controls when told a new position.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QScrollBar;
class QWidget;

namespace forms {

class Scroller {
 public:
  // The bars and the corner are made as children of window once first needed; window outlives
  // the scroller. moved is called with each new position.
  Scroller(QWidget& window, std::function<void(QPoint position)> moved);
  ~Scroller();
  Scroller(const Scroller&) = delete;
  Scroller& operator=(const Scroller&) = delete;

  // Shows the bars that controls reaching to extent call for in the window's client area, none
  // when not enabled, and brings the position back into their range.
  void Update(QSize extent, bool enabled);

  // Only while the bars are needed; null before they ever were.
  QScrollBar* Horizontal() const { return hbar_; }
  QScrollBar* Vertical() const { return vbar_; }
  // The bar a mouse wheel turns: the vertical one, else the horizontal one; null when neither
  // shows.
  QScrollBar* WheelTarget() const;

  QPoint Position() const { return origin_; }
  void ScrollTo(QPoint position);
  // Scrolls as little as shows bounds, given in the client area as if it were not scrolled.
  void ScrollInView(const QRect& bounds);

 private:
  QScrollBar* MakeBar(Qt::Orientation orientation);
  bool Shows(const QScrollBar* bar) const;

  QWidget& window_;
  std::function<void(QPoint)> moved_;
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  QWidget* corner_ = nullptr;
  QPoint origin_;
};

}  // namespace forms
