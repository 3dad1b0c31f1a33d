/*
 * Keeps scroll bars and a corner square on a window. They are created as its children on first
 * need and then kept, hidden while not needed. Update sizes them from the controls' extent and the
 * window's size. Every change of position, whether from a bar or from code, goes through ScrollTo,
 * which stores the origin, moves both bars and reports the new origin to the moved callback.
 * ScrollInView and WheelTarget read the bars' current visibility, so they follow the last Update.
 */
#include "forms/Scroller.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "forms/ScrollBars.h"

namespace forms {
namespace {

// The square where the two bars meet, drawn as the style draws a scroll area's corner, so that
// no control beneath shows through it.
class ScrollCorner : public QWidget {
 public:
  explicit ScrollCorner(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelScrollAreaCorner, &option, &painter, this);
  }
};

}  // namespace

Scroller::Scroller(QWidget& window, std::function<void(QPoint)> moved)
    : window_(window), moved_(std::move(moved)) {}

Scroller::~Scroller() {
  // Gone before the window's other children, so no bar reports to a scroller that is no more.
  delete corner_;
  delete vbar_;
  delete hbar_;
}

QScrollBar* Scroller::MakeBar(Qt::Orientation orientation) {
  auto* bar = new QScrollBar(orientation, &window_);
  // The bars never take keyboard focus, so tabbing moves only among the controls.
  bar->setFocusPolicy(Qt::NoFocus);
  bar->setSingleStep(8);
  // The bar is the connection's context, so the connection ends with the bar. A value set by
  // ScrollTo itself comes back through here and stops at ScrollTo's equality check.
  QObject::connect(bar, &QScrollBar::valueChanged, bar, [this, orientation](int value) {
    ScrollTo(orientation == Qt::Horizontal ? QPoint(value, origin_.y())
                                           : QPoint(origin_.x(), value));
  });
  return bar;
}

bool Scroller::Shows(const QScrollBar* bar) const { return bar && bar->isVisible(); }

void Scroller::Update(QSize extent, bool enabled) {
  const int width = window_.width();
  const int height = window_.height();
  // One thickness, the style's scroll bar extent, serves both bars.
  const int thickness = window_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window_);
  const ScrollBars need =
      enabled ? ScrollBarsFor(extent.width(), extent.height(), width, height, thickness, thickness)
              : ScrollBars{};
  const int view_width = width - (need.vertical ? thickness : 0);
  const int view_height = height - (need.horizontal ? thickness : 0);

  if (need.horizontal && !hbar_) hbar_ = MakeBar(Qt::Horizontal);
  if (need.vertical && !vbar_) vbar_ = MakeBar(Qt::Vertical);
  const bool both = need.horizontal && need.vertical;
  if (both && !corner_) corner_ = new ScrollCorner(&window_);
  auto place = [](QWidget* widget, QRect geometry, bool visible) {
    if (!widget) return;
    widget->setGeometry(geometry);
    widget->setVisible(visible);
    widget->raise();
  };
  auto place_bar = [&place](QScrollBar* bar, int extent, int view, QRect geometry, bool visible) {
    if (!bar) return;
    // Example: controls reaching 600 pixels in a 400-pixel view give a range of 0 to 200 and a
    // page step of 400.
    bar->setRange(0, std::max(0, extent - view));
    bar->setPageStep(std::max(1, view));
    place(bar, geometry, visible);
  };
  place_bar(hbar_, extent.width(), view_width,
            QRect(0, height - thickness, std::max(0, view_width), thickness), need.horizontal);
  place_bar(vbar_, extent.height(), view_height,
            QRect(width - thickness, 0, thickness, std::max(0, view_height)), need.vertical);
  place(corner_, QRect(width - thickness, height - thickness, thickness, thickness), both);
  // The origin is kept on an axis that still has a bar, pulled back into the new range, and reset
  // to 0 on an axis without one.
  ScrollTo({need.horizontal ? std::clamp(origin_.x(), 0, extent.width() - view_width) : 0,
            need.vertical ? std::clamp(origin_.y(), 0, extent.height() - view_height) : 0});
}

QScrollBar* Scroller::WheelTarget() const {
  // The vertical bar takes the wheel whenever it is shown; the horizontal bar takes it only when
  // it is the sole bar.
  return Shows(vbar_) ? vbar_ : Shows(hbar_) ? hbar_ : nullptr;
}

void Scroller::ScrollTo(QPoint position) {
  // Returning on an unchanged position ends the round trip through the bars' valueChanged, and
  // spares the callback repeated calls.
  if (position == origin_) return;
  origin_ = position;
  if (hbar_) hbar_->setValue(position.x());
  if (vbar_) vbar_->setValue(position.y());
  moved_(origin_);
}

void Scroller::ScrollInView(const QRect& bounds) {
  // The view is measured from the bars as they are now, not recomputed from the extent.
  const int view_width = window_.width() - (Shows(vbar_) ? vbar_->width() : 0);
  const int view_height = window_.height() - (Shows(hbar_) ? hbar_->height() : 0);
  QPoint p = origin_;
  if (Shows(hbar_))
    p.setX(ScrollPositionShowing(p.x(), bounds.x(), bounds.width(), view_width, hbar_->maximum()));
  if (Shows(vbar_))
    p.setY(
        ScrollPositionShowing(p.y(), bounds.y(), bounds.height(), view_height, vbar_->maximum()));
  // ScrollTo does nothing when the control is already in view.
  ScrollTo(p);
}

}  // namespace forms
