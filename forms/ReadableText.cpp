/*
 * Computes sRGB relative luminance and contrast ratios, and uses them to choose a readable text
 * colour for a given fill.
 */
#include "forms/ReadableText.h"

#include <algorithm>
#include <cmath>

namespace forms {
namespace {

double Linear(int component) {
  const double c = component / 255.0;
  // Undoes the sRGB transfer curve: components at or below 0.03928 are linear, and the rest follow
  // the 2.4 power.
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(QColor color) {
  const QColor rgb = color.toRgb();
  return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

double ContrastRatio(QColor a, QColor b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  // The 0.05 keeps black from giving a zero divisor; black on white gives 1.05 ÷ 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextColor(QColor fill, QColor text) {
  if (ContrastRatio(fill, text) >= kMinimumTextContrast) return text;
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  // A tie goes to black through >=.
  return ContrastRatio(fill, black) >= ContrastRatio(fill, white) ? black : white;
}

}  // namespace forms
