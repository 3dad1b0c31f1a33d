#include "forms/TForm.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "forms/EReadError.h"
#include "forms/LayoutReader.h"
#include "forms/ScrollBars.h"
#include "forms/TControl.h"

namespace forms {
namespace {
// How long the window manager is given to finish a restore before the bounds are applied.
constexpr int kRestoreSettleMs = 100;
}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window), font_(new TFont(this)) {
  connect(font_, &TFont::Changed, this, &TForm::ApplyFont);
  AdoptSystemColors();
  ApplyFont();
  SetColor(color_);
  // Keyboard users reach controls that lie outside the scrolled area too.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && isAncestorOf(now)) ScrollInView(now);
  });
}

TForm::~TForm() = default;

void TForm::SetLeft(int left) { SetBounds({left, bounds_.top, bounds_.width, bounds_.height}); }

void TForm::SetTop(int top) { SetBounds({bounds_.left, top, bounds_.width, bounds_.height}); }

void TForm::SetWidth(int width) { SetBounds({bounds_.left, bounds_.top, width, bounds_.height}); }

void TForm::SetHeight(int height) { SetBounds({bounds_.left, bounds_.top, bounds_.width, height}); }

void TForm::SetBounds(const Bounds& bounds) {
  bounds_ = bounds;
  ApplyBounds();
}

void TForm::SetColor(TColor color) {
  color_ = color;
  SetPaletteColor(QPalette::Window, color);
}

void TForm::AdoptSystemColors() {
  // Where the desktop's palette is the light standard one, the form keeps sharing it, and the
  // styles' caches with it. A desktop theme may also bring its palette only after the window
  // exists, which reaches the form as a palette change.
  if (own_palette_) return;
  const QPalette system = SystemColors();
  if (system == QGuiApplication::palette()) return;
  own_palette_ = true;
  setPalette(system);
  SetPaletteColor(QPalette::Window, color_);
  SetPaletteColor(QPalette::WindowText, font_->Color());
  SetPaletteColor(QPalette::Text, font_->Color());
}

void TForm::SetPaletteColor(QPalette::ColorRole role, TColor color) {
  // A system colour keeps the system's shades for inactive and disabled windows. A palette
  // left as it is stays shared with the application's, and so do the styles' caches of what
  // they drew with it.
  const QPalette system = SystemColors();
  const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
  bool same = true;
  for (QPalette::ColorGroup g : groups)
    same = same && palette().color(g, role) == color.ToQColor(system, g);
  if (same) return;
  QPalette p = palette();
  for (QPalette::ColorGroup g : groups) p.setColor(g, role, color.ToQColor(system, g));
  setPalette(p);
}

void TForm::SetAutoScroll(bool auto_scroll) {
  auto_scroll_ = auto_scroll;
  UpdateScrollBars();
}

void TForm::LoadLayout(const QString& path, std::initializer_list<FieldBinding> fields) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EReadError("Cannot open the layout " + path.toStdString());
  LayoutReader(*this, path).Read(file, fields);
}

void TForm::FixTabOrder() {
  std::vector<TControl*> order;
  for (TControl* c : controls_)
    if (c->TabOrder() >= 0) order.push_back(c);
  std::stable_sort(order.begin(), order.end(), [](const TControl* a, const TControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  tab_chain_.clear();
  for (TControl* c : order)
    for (QWidget* w : c->FocusWidgets()) tab_chain_.push_back(w);
  for (std::size_t i = 1; i < tab_chain_.size(); ++i)
    QWidget::setTabOrder(tab_chain_[i - 1], tab_chain_[i]);
}

void TForm::Loaded() {
  if (scaled_) FitToScreen();
  UpdateScrollBars();
}

void TForm::FitToScreen() {
  const QScreen* s = screen();
  const int screen_ppi = s ? qRound(s->logicalDotsPerInchY()) : pixels_per_inch_;
  const LayoutFit fit =
      FitLayout(font_->Settings(), pixels_per_inch_, text_height_, screen_ppi, [this](int h) {
        FontSettings f = font_->Settings();
        f.height = h;
        return QFontMetrics(ToQFont(f)).height();
      });
  font_->SetHeight(fit.font_height);
  pixels_per_inch_ = fit.pixels_per_inch;
  if (fit.scale)
    for (TControl* c : controls_) c->ScaleBy(fit.m, fit.d);
}

void TForm::ApplyFont() {
  setFont(ToQFont(font_->Settings()));
  SetPaletteColor(QPalette::WindowText, font_->Color());
  SetPaletteColor(QPalette::Text, font_->Color());
  UpdateScrollBars();
}

QMargins TForm::FrameMargins() const {
  const QWindow* w = windowHandle();
  return w ? w->frameMargins() : QMargins();
}

void TForm::ApplyBounds() {
  // Qt positions a window by its frame but sizes it by its client area, and the frame is
  // known only once the window system has one for it.
  const QMargins m = FrameMargins();
  const Bounds b = bounds_;
  const QRect frame(b.left, b.top, b.width, b.height);
  if (testAttribute(Qt::WA_WState_Created) && frameGeometry() == frame) return;
  const bool was_applying = std::exchange(applying_, true);
  move(b.left, b.top);
  resize(std::max(0, b.width - m.left() - m.right()), std::max(0, b.height - m.top() - m.bottom()));
  applying_ = was_applying;
}

bool TForm::event(QEvent* event) {
  const bool result = QWidget::event(event);
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
      if (!isVisible() || !isWindow() || frame_fit_pending_) break;
      if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        shown_in_other_state_ = !frame_fitted_;
        break;
      }
      if (FrameMargins().isNull()) break;
      if (!frame_fitted_) {
        // The first time in the normal state with a frame: until now the window manager held
        // the client size as the outer size. At the first restore after a maximised or
        // minimised start the frame it reports is still the old state's for a moment, so the
        // bounds are applied once the restore has settled.
        if (shown_in_other_state_) {
          frame_fit_pending_ = true;
          QTimer::singleShot(kRestoreSettleMs, this, [this] {
            frame_fit_pending_ = false;
            if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
              return;
            frame_fitted_ = true;
            ApplyBounds();
          });
          break;
        }
        frame_fitted_ = true;
        ApplyBounds();
      } else if (!applying_) {
        // Moved or resized by the user: the bounds follow the window.
        const QRect frame = frameGeometry();
        bounds_ = {frame.x(), frame.y(), frame.width(), frame.height()};
      }
      break;
    case QEvent::WindowActivate:
      // The first activation gives the focus to the first tab stop; later ones give it back
      // to the control that had it, which Qt remembers.
      if (!focusWidget())
        if (QWidget* w = FirstTabStop()) w->setFocus(Qt::ActiveWindowFocusReason);
      break;
    default:
      break;
  }
  return result;
}

void TForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::StyleChange) UpdateScrollBars();
  if (event->type() == QEvent::PaletteChange) AdoptSystemColors();
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateScrollBars();
}

void TForm::wheelEvent(QWheelEvent* event) {
  QScrollBar* bar = vbar_ && vbar_->isVisible()   ? vbar_
                    : hbar_ && hbar_->isVisible() ? hbar_
                                                  : nullptr;
  if (bar)
    QCoreApplication::sendEvent(bar, event);
  else
    event->ignore();
}

void TForm::UpdateScrollBars() {
  int extent_width = 0;
  int extent_height = 0;
  for (const TControl* c : controls_) {
    if (!c->Widget()->isVisibleTo(this)) continue;
    extent_width = std::max(extent_width, c->Left() + c->Width());
    extent_height = std::max(extent_height, c->Top() + c->Height());
  }
  const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const ScrollBars need = auto_scroll_ ? ScrollBarsFor(extent_width, extent_height, width(),
                                                       height(), thickness, thickness)
                                       : ScrollBars{};
  const int view_width = width() - (need.vertical ? thickness : 0);
  const int view_height = height() - (need.horizontal ? thickness : 0);

  auto make_bar = [this](Qt::Orientation orientation) {
    auto* bar = new QScrollBar(orientation, this);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setSingleStep(8);
    connect(bar, &QScrollBar::valueChanged, this, [this, orientation](int value) {
      ScrollTo(orientation == Qt::Horizontal ? QPoint(value, origin_.y())
                                             : QPoint(origin_.x(), value));
    });
    return bar;
  };
  if (need.horizontal && !hbar_) hbar_ = make_bar(Qt::Horizontal);
  if (need.vertical && !vbar_) vbar_ = make_bar(Qt::Vertical);
  auto place = [](QScrollBar* bar, int extent, int view, QRect geometry, bool visible) {
    if (!bar) return;
    bar->setRange(0, std::max(0, extent - view));
    bar->setPageStep(std::max(1, view));
    bar->setGeometry(geometry);
    bar->setVisible(visible);
    bar->raise();
  };
  place(hbar_, extent_width, view_width,
        QRect(0, height() - thickness, std::max(0, view_width), thickness), need.horizontal);
  place(vbar_, extent_height, view_height,
        QRect(width() - thickness, 0, thickness, std::max(0, view_height)), need.vertical);
  ScrollTo({need.horizontal ? std::clamp(origin_.x(), 0, extent_width - view_width) : 0,
            need.vertical ? std::clamp(origin_.y(), 0, extent_height - view_height) : 0});
}

void TForm::ScrollTo(QPoint position) {
  if (position == origin_) return;
  origin_ = position;
  if (hbar_) hbar_->setValue(position.x());
  if (vbar_) vbar_->setValue(position.y());
  for (TControl* c : controls_) c->SetScrollOrigin(origin_);
}

void TForm::ScrollInView(QWidget* widget) {
  const auto it = std::find_if(controls_.begin(), controls_.end(), [widget](const TControl* c) {
    return c->Widget() == widget || c->Widget()->isAncestorOf(widget);
  });
  if (it == controls_.end()) return;
  const TControl* c = *it;
  const int view_width = width() - (vbar_ && vbar_->isVisible() ? vbar_->width() : 0);
  const int view_height = height() - (hbar_ && hbar_->isVisible() ? hbar_->height() : 0);
  // Along one axis: the least scrolling that shows [start, start + size), or its start.
  auto in_view = [](int position, int start, int size, int view, int maximum) {
    if (start < position)
      position = start;
    else if (start + size > position + view)
      position = std::min(start, start + size - view);
    return std::clamp(position, 0, maximum);
  };
  QPoint p = origin_;
  if (hbar_ && hbar_->isVisible())
    p.setX(in_view(p.x(), c->Left(), c->Width(), view_width, hbar_->maximum()));
  if (vbar_ && vbar_->isVisible())
    p.setY(in_view(p.y(), c->Top(), c->Height(), view_height, vbar_->maximum()));
  ScrollTo(p);
}

QWidget* TForm::FirstTabStop() const {
  for (QWidget* w : tab_chain_)
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) return w;
  return nullptr;
}

}  // namespace forms
