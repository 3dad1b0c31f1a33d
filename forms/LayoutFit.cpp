#include "forms/LayoutFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace forms {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  const std::int64_t q = (std::llabs(p) * 2 + std::llabs(c)) / (2 * std::llabs(c));
  return static_cast<int>((p < 0) != (c < 0) ? -q : q);
}

Bounds ScaleBounds(const Bounds& b, int m, int d) {
  const int left = MulDiv(b.left, m, d);
  const int top = MulDiv(b.top, m, d);
  return {left, top, MulDiv(b.left + b.width, m, d) - left, MulDiv(b.top + b.height, m, d) - top};
}

FontSettings DefaultFont(int pixels_per_inch) {
  FontSettings font;
  font.name = "MS Sans Serif";
  font.height = MulDiv(-8, pixels_per_inch, 72);
  return font;
}

int ScreenPixelsPerInch(double qt_ppi, double device_pixel_ratio) {
  // The resolution whose pixels Qt's device pixel ratio enlarges.
  constexpr int kUnscaledPpi = 96;
  const int ppi = static_cast<int>(std::lround(qt_ppi));
  return device_pixel_ratio > 1 ? std::max(ppi, kUnscaledPpi) : ppi;
}

LayoutFit FitLayout(const FontSettings& font, int stored_ppi, int stored_text_height,
                    int screen_ppi, const std::function<int(int font_height)>& measure) {
  LayoutFit fit{font.height, stored_ppi, false, 1, 1};
  if (stored_ppi <= 0 || stored_text_height <= 0) return fit;
  if (screen_ppi != stored_ppi && font != DefaultFont(screen_ppi))
    fit.font_height = MulDiv(font.height, screen_ppi, stored_ppi);
  fit.pixels_per_inch = screen_ppi;
  // Compared on the measured height, not the resolution: a font that measures differently
  // here than where the layout was made scales the controls even at the same resolution.
  const int text_height = measure(fit.font_height);
  if (text_height != stored_text_height) {
    fit.scale = true;
    fit.m = text_height;
    fit.d = stored_text_height;
  }
  return fit;
}

}  // namespace forms
