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

// The resolution a layout is fitted to on a screen for which Qt reports qt_ppi pixels per inch
// and draws each of the window's pixels as device_pixel_ratio device pixels: qt_ppi rounded to
// the nearest integer, and where the ratio is above 1 never less than 96.
//
// The ratio enlarges pixels of a 96-dpi screen. Qt, with its own scaling off, divides the
// desktop's resolution by a screen's scale factor (QT_SCREEN_SCALE_FACTORS), as a desktop that
// scales a screen by 2 raises its resolution to 192 (Plasma: Xft.dpi 192): that 192 gives 96 at
// ratio 2. Where nothing raised it (X11 without Xft.dpi, whose 96 is Qt's own, or Xft.dpi 96),
// the division would undo the ratio: Qt reports 48 at ratio 2, and fitting to 48 would draw the
// layout at its 96-dpi size in a window twice as large. Above 96 the resolution is the
// desktop's on top of the ratio and stays: Xft.dpi 192 with QT_SCALE_FACTOR=2 is 192 at 2.
//   ScreenPixelsPerInch(48, 2) == 96    (the user sees 192 device pixels per inch)
//   ScreenPixelsPerInch(64, 1.5) == 96  (QT_SCREEN_SCALE_FACTORS=1.5 without Xft.dpi)
//   ScreenPixelsPerInch(96, 2) == 96    (Plasma at 200 %; a Wayland compositor's scale 2)
//   ScreenPixelsPerInch(192, 1) == 192  (Xft.dpi 192)
//   ScreenPixelsPerInch(72, 1) == 72    (no ratio: the desktop's resolution as it is)
int ScreenPixelsPerInch(double qt_ppi, double device_pixel_ratio);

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
