// The arithmetic that fits a stored layout to the screen. It is kept apart from the widgets so
// that it can be checked against a table of cases.
#pragma once

#include <functional>

#include "forms/Bounds.h"
#include "forms/FontSettings.h"

namespace forms {

// a × b ÷ c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// Scales the edges rather than the sizes: the right and bottom edges are scaled and the sizes
// are the differences, so controls that touched still touch and none come to overlap.
Bounds ScaleBounds(const Bounds& bounds, int m, int d);

// The class library's default font on a screen of the given resolution: 8-point "MS Sans Serif".
FontSettings DefaultFont(int pixels_per_inch);

struct LayoutFit {
  int font_height;      // the window's font height from now on
  int pixels_per_inch;  // the window's PixelsPerInch from now on
  bool scale;           // whether the controls are scaled by m ÷ d
  int m;
  int d;
};

// How a layout made for stored_ppi, whose font's "0" measured stored_text_height there, is
// fitted to a screen of screen_ppi. measure gives the height of "0" in the window's font at a
// given font height. A layout without a resolution or text height is left as it is.
LayoutFit FitLayout(const FontSettings& font, int stored_ppi, int stored_text_height,
                    int screen_ppi, const std::function<int(int font_height)>& measure);

}  // namespace forms
