#include "forms/TForm.h"

#include <QApplication>
#include <QFontMetrics>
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

#include "forms/LayoutFit.h"
#include "forms/TControl.h"

namespace forms {
namespace {
// How long the window manager is given to finish a restore before the bounds are applied.
constexpr int kRestoreSettleMs = 100;
}  // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window), font_(new TFont(this)), scroller_(*this, [this](QPoint origin) {
        for (TControl* c : controls_) c->SetScrollOrigin(origin);
      }) {
  connect(font_, &TFont::Changed, this, &TForm::ApplyFont);
  ApplyFont();
  // Keyboard users reach controls that lie outside the scrolled area too.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && isAncestorOf(now)) ScrollInView(now);
  });
}

TForm::~TForm() = default;

void TForm::SetBounds(const Bounds& bounds) {
  bounds_ = bounds;
  ApplyBounds();
}

void TForm::SetColor(TColor color) {
  color_ = color;
  ApplyColors();
}

void TForm::ApplyColors() {
  SetPaletteColor(QPalette::Window, SurfaceColor(color_));
  SetPaletteColor(QPalette::WindowText, font_->Color());
  SetPaletteColor(QPalette::Text, font_->Color());
}

void TForm::ControlColorsChanged() {
  // Every control on the form, also those a layout editor puts there without loading.
  for (QObject* child : children())
    if (auto* control = dynamic_cast<TControl*>(child)) control->ColorsChanged();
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
  FixTabOrder();
  if (scaled_) FitToScreen();
  UpdateScrollBars();
}

void TForm::FitToScreen() {
  const QScreen* s = screen();
  const int screen_ppi =
      s ? ScreenPixelsPerInch(s->logicalDotsPerInchY(), s->devicePixelRatio()) : pixels_per_inch_;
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
  ApplyColors();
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
  const bool placing = frame_fit_ == FrameFit::kFitted;
  if (placing) frame_fit_ = FrameFit::kPlacing;
  move(b.left, b.top);
  resize(std::max(0, b.width - m.left() - m.right()), std::max(0, b.height - m.top() - m.bottom()));
  if (placing) frame_fit_ = FrameFit::kFitted;
}

bool TForm::InOtherState() const {
  return windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
}

bool TForm::event(QEvent* event) {
  const bool result = QWidget::event(event);
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
      FitFrame();
      break;
    case QEvent::WindowActivate:
      GiveFirstFocus();
      break;
    case QEvent::ApplicationPaletteChange:
      // The desktop's colours changed, by a switch of its theme or a theme whose palette came
      // after the window: the system colours are taken anew, by the controls too, whose
      // fills need not be in the form's palette.
      ApplyColors();
      ControlColorsChanged();
      break;
    default:
      break;
  }
  return result;
}

void TForm::FitFrame() {
  if (!isVisible() || !isWindow() || frame_fit_ == FrameFit::kSettling) return;
  if (InOtherState()) {
    if (frame_fit_ == FrameFit::kAwaitingFrame) frame_fit_ = FrameFit::kShownInOtherState;
    return;
  }
  if (FrameMargins().isNull()) return;
  switch (frame_fit_) {
    case FrameFit::kAwaitingFrame:
      // The first time in the normal state with a frame: until now the window manager held the
      // client size as the outer size.
      frame_fit_ = FrameFit::kFitted;
      ApplyBounds();
      break;
    case FrameFit::kShownInOtherState:
      // The first restore after a maximised or minimised start: the frame the window manager
      // reports is still the old state's for a moment, so the bounds are applied once the
      // restore has settled.
      frame_fit_ = FrameFit::kSettling;
      QTimer::singleShot(kRestoreSettleMs, this, [this] {
        frame_fit_ = InOtherState() ? FrameFit::kShownInOtherState : FrameFit::kFitted;
        if (frame_fit_ == FrameFit::kFitted) ApplyBounds();
      });
      break;
    case FrameFit::kFitted: {
      // Moved or resized by the user: the bounds follow the window.
      const QRect frame = frameGeometry();
      bounds_ = {frame.x(), frame.y(), frame.width(), frame.height()};
      break;
    }
    case FrameFit::kSettling:
    case FrameFit::kPlacing:
      break;
  }
}

void TForm::GiveFirstFocus() {
  // The first activation gives the focus to the first tab stop; later ones give it back to the
  // control that had it, which Qt remembers.
  if (focusWidget()) return;
  if (QWidget* w = FirstTabStop()) w->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::StyleChange) UpdateScrollBars();
  if (event->type() == QEvent::PaletteChange) ControlColorsChanged();
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateScrollBars();
}

void TForm::wheelEvent(QWheelEvent* event) {
  if (QScrollBar* bar = scroller_.WheelTarget())
    QCoreApplication::sendEvent(bar, event);
  else
    event->ignore();
}

void TForm::UpdateScrollBars() {
  QSize extent(0, 0);
  for (const TControl* c : controls_)
    if (c->Widget()->isVisibleTo(this))
      extent = extent.expandedTo(QSize(c->Left() + c->Width(), c->Top() + c->Height()));
  scroller_.Update(extent, auto_scroll_);
}

void TForm::ScrollInView(QWidget* widget) {
  const auto it = std::find_if(controls_.begin(), controls_.end(), [widget](const TControl* c) {
    return c->Widget() == widget || c->Widget()->isAncestorOf(widget);
  });
  if (it != controls_.end())
    scroller_.ScrollInView(QRect((*it)->Left(), (*it)->Top(), (*it)->Width(), (*it)->Height()));
}

QWidget* TForm::FirstTabStop() const {
  for (QWidget* w : tab_chain_)
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) return w;
  return nullptr;
}

}  // namespace forms
