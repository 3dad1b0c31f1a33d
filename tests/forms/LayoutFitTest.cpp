#include <gtest/gtest.h>

#include <map>

#include "forms/LayoutFit.h"

namespace forms {
namespace {

TEST(MulDiv, rounds_halves_away_from_zero_in_every_quadrant) {
  struct Case {
    int a, b, c, expected;
  };
  const Case cases[] = {
      {-11, 120, 96, -14},  // -13.75
      {-11, 144, 96, -17},  // -16.5: away from zero
      {-11, 192, 96, -22},  //
      {-8, 96, 72, -11},    // -10.67
      {-8, 94, 72, -10},    // -10.44
      {-8, 95, 72, -11},    // -10.56
      {-8, 103, 72, -11},   // -11.44
      {-8, 104, 72, -12},   // -11.56
      {5, 1, 2, 3},         // 2.5
      {-5, 1, 2, -3},       // -2.5
      {5, 1, -2, -3},       // -2.5 by a negative divisor
      {-5, -1, -2, -3},     //
      {256, 16, 13, 315},   // 315.08
      {417, 16, 13, 513},   // 513.23
      {0, 7, 3, 0},         //
      {7, 3, 0, -1},        // no divisor
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
  }
  // The product is formed in 64 bits.
  EXPECT_EQ(MulDiv(2000000000, 3, 4), 1500000000);
}

TEST(ScaleBounds, scales_the_edges_so_that_neighbours_stay_apart) {
  // Two boxes that touch at x = 100 still touch after scaling, whatever their widths round to.
  const Bounds a = ScaleBounds({37, 10, 63, 21}, 16, 13);
  const Bounds b = ScaleBounds({100, 10, 41, 21}, 16, 13);
  EXPECT_EQ(a.left + a.width, b.left);
  EXPECT_EQ(ScaleBounds({256, 208, 161, 57}, 16, 13), (Bounds{315, 256, 198, 70}));
  EXPECT_EQ(ScaleBounds({256, 208, 161, 57}, 25, 13), (Bounds{492, 400, 310, 110}));
  EXPECT_EQ(ScaleBounds({256, 208, 161, 57}, 13, 13), (Bounds{256, 208, 161, 57}));
}

TEST(DefaultFont, is_eight_point_ms_sans_serif_at_the_screens_resolution) {
  EXPECT_EQ(DefaultFont(96).height, -11);
  EXPECT_EQ(DefaultFont(120).height, -13);
  EXPECT_EQ(DefaultFont(96).name, "MS Sans Serif");
  EXPECT_EQ(DefaultFont(96), FontSettings{});
}

TEST(ScreenPixelsPerInch, is_qt_s_resolution_but_never_below_96_where_qt_enlarges_the_pixels) {
  struct Case {
    double qt_ppi, ratio;
    int expected;
  };
  const Case cases[] = {
      {48, 2, 96},      // X11, QT_SCREEN_SCALE_FACTORS=2 without Xft.dpi
      {64, 1.5, 96},    // the same at 1.5
      {47.5, 2, 96},    //
      {96, 2, 96},      // Plasma at 200 %, or a compositor's scale of 2
      {128, 1.5, 128},  // Xft.dpi 192 with QT_SCREEN_SCALE_FACTORS=1.5
      {192, 2, 192},    // Xft.dpi 192 with QT_SCALE_FACTOR=2
      {96, 1, 96},      //
      {192, 1, 192},    // Xft.dpi 192
      {119.5, 1, 120},  // rounded to the nearest
      {72, 1, 72},      // without a ratio even a resolution below 96 stays
      {48, 1, 48},      //
      {96, 0.5, 96},    // QT_SCALE_FACTOR=0.5: Qt makes the pixels smaller, the fit keeps 96
      {72, 1.01, 96},   //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenPixelsPerInch(c.qt_ppi, c.ratio), c.expected) << c.qt_ppi << " at " << c.ratio;
  }
}

// The stored layout: 96 pixels per inch, "0" 13 pixels high in 8-point MS Sans Serif. The font
// measured here is 13 pixels high at -11 and grows by a quarter of the character height after
// that, roughly as the fonts on this system do.
int Measure(int font_height) {
  const std::map<int, int> heights = {{-11, 13}, {-13, 15}, {-14, 16}, {-17, 20}, {-22, 25}};
  const auto it = heights.find(font_height);
  return it != heights.end() ? it->second : -font_height + 2;
}

TEST(FitLayout,
     scales_the_font_with_the_resolution_and_the_controls_with_the_measured_text_height) {
  struct Case {
    int screen_ppi;
    int font_height;  // after fitting
    bool scale;
    int m;
  };
  const Case cases[] = {
      {96, -11, false, 1},  // the layout's own resolution
      {120, -14, true, 16},
      {144, -17, true, 20},
      {192, -22, true, 25},
      // The default font is -11 from 95 to 103 pixels per inch too, so the stored font, which
      // is that default, keeps its height there.
      {100, -11, false, 1},
      {103, -11, false, 1},
      {104, -12, true, 14},  // -11.9 and a font that then measures 14
      {72, -8, true, 10},
  };
  for (const Case& c : cases) {
    const LayoutFit fit = FitLayout(FontSettings{}, 96, 13, c.screen_ppi, Measure);
    EXPECT_EQ(fit.font_height, c.font_height) << c.screen_ppi;
    EXPECT_EQ(fit.pixels_per_inch, c.screen_ppi);
    EXPECT_EQ(fit.scale, c.scale) << c.screen_ppi;
    if (c.scale) {
      EXPECT_EQ(fit.m, c.m) << c.screen_ppi;
      EXPECT_EQ(fit.d, 13);
    }
  }
}

TEST(FitLayout, compares_the_measured_text_height_not_the_resolution) {
  // At the layout's own resolution a font that measures 14 still scales the controls.
  const LayoutFit fit = FitLayout(FontSettings{}, 96, 13, 96, [](int) { return 14; });
  EXPECT_EQ(fit.font_height, -11);
  EXPECT_TRUE(fit.scale);
  EXPECT_EQ(fit.m, 14);
  EXPECT_EQ(fit.d, 13);
}

TEST(FitLayout, scales_a_font_other_than_the_default_even_where_the_default_has_the_same_height) {
  FontSettings bold;
  bold.style = fsBold;
  EXPECT_EQ(FitLayout(bold, 96, 13, 100, Measure).font_height, -11);  // MulDiv(-11, 100, 96)
  EXPECT_EQ(FitLayout(bold, 96, 13, 101, Measure).font_height, -12);  // -11.57
  EXPECT_EQ(FitLayout(FontSettings{}, 96, 13, 101, Measure).font_height, -11);
}

TEST(FitLayout, leaves_a_layout_without_resolution_or_text_height_as_it_is) {
  int measured = 0;
  const auto count = [&](int) { return ++measured, 99; };
  for (const auto& [ppi, text_height] : {std::pair{0, 13}, std::pair{96, 0}, std::pair{-1, 13}}) {
    const LayoutFit fit = FitLayout(FontSettings{}, ppi, text_height, 192, count);
    EXPECT_EQ(fit.font_height, -11);
    EXPECT_FALSE(fit.scale);
    EXPECT_EQ(fit.pixels_per_inch, ppi);
  }
  EXPECT_EQ(measured, 0);
}

}  // namespace
}  // namespace forms
