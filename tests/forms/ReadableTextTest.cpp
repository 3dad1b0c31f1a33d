#include <gtest/gtest.h>

#include <QColor>
#include <QString>
#include <array>

#include "forms/ReadableText.h"

namespace forms {
namespace {

QColor Hex(QRgb rgb) { return QColor::fromRgb(rgb); }

TEST(ContrastRatio, gives_the_guidelines_figures) {
  struct Case {
    QRgb a, b;
    double ratio;
  };
  const Case cases[] = {
      {0x000000, 0xFFFFFF, 21.0},   {0x777777, 0x777777, 1.0},
      {0xFF0000, 0xFFFFFF, 3.998},  // the "4 : 1" of pure red on white
      {0x767676, 0xFFFFFF, 4.542},  // the darkest grey that passes on white...
      {0x777777, 0xFFFFFF, 4.478},  // ...and the next one, which does not
      {0xFFFF00, 0x000000, 19.556}, {0x008000, 0xEFF0F1, 4.502},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ContrastRatio(Hex(c.a), Hex(c.b)), c.ratio, 0.0005) << std::hex << c.a;
    EXPECT_DOUBLE_EQ(ContrastRatio(Hex(c.a), Hex(c.b)), ContrastRatio(Hex(c.b), Hex(c.a)));
  }
}

// The text colours of the desktops' palettes: light, GNOME's Adwaita dark through Qt's GTK
// theme, KDE's Breeze dark, and a plain white one.
constexpr std::array<QRgb, 4> kTexts{0x000000, 0xF0F0F0, 0xEFF0F1, 0xFFFFFF};

TEST(ReadableTextColor, keeps_a_readable_text_and_else_takes_black_or_white) {
  struct Case {
    const char* fill_name;
    QRgb fill;
    std::array<QRgb, 4> text;  // for each of kTexts
  };
  constexpr QRgb k = 0x000000, w = 0xFFFFFF;
  const Case cases[] = {
      // The labels' fixed fills: every light text turns black on them.
      {"clYellow", 0xFFFF00, {k, k, k, k}},
      {"clSkyBlue", 0xA6CAF0, {k, k, k, k}},
      {"clRed", 0xFF0000, {k, k, k, k}},  // white would keep 4.00 : 1 only
      {"clLime", 0x00FF00, {k, k, k, k}},
      {"clAqua", 0x00FFFF, {k, k, k, k}},
      {"clFuchsia", 0xFF00FF, {k, k, k, k}},
      {"clMoneyGreen", 0xC0DCC0, {k, k, k, k}},
      // The desktops' own window colours keep their own text.
      {"light face", 0xEFEFEF, {k, k, k, k}},
      {"Adwaita dark window", 0x323232, {w, 0xF0F0F0, 0xEFF0F1, w}},
      {"Breeze dark window", 0x31363B, {w, 0xF0F0F0, 0xEFF0F1, w}},
      // Dark fixed fills: black turns white.
      {"clNavy", 0x000080, {w, 0xF0F0F0, 0xEFF0F1, w}},
      // 4.51 and 4.50 : 1 keep; black's 4.09 does not.
      {"clGreen", 0x008000, {w, 0xF0F0F0, 0xEFF0F1, w}},
      // Neither black (4.40) nor the light texts pass; white does (4.77).
      {"clTeal", 0x008080, {w, w, w, w}},
      // White keeps 4.54 : 1 on the one grey and 4.48 on the next.
      {"#767676", 0x767676, {k, k, k, w}},
      {"#777777", 0x777777, {k, k, k, k}},
  };
  for (const Case& c : cases)
    for (std::size_t t = 0; t < kTexts.size(); ++t) {
      const QColor got = ReadableTextColor(Hex(c.fill), Hex(kTexts[t]));
      EXPECT_EQ(got, Hex(c.text[t])) << c.fill_name << " with text " << std::hex << kTexts[t]
                                     << ": " << got.name().toStdString();
      EXPECT_GE(ContrastRatio(Hex(c.fill), got), kMinimumTextContrast) << c.fill_name;
    }
}

TEST(ReadableTextColor, keeps_the_contrast_on_every_fill) {
  // Every grey and every primary and secondary ramp, with text of every grey: black or white
  // is always enough where the text itself is not.
  for (int v = 0; v <= 255; v += 3)
    for (QColor fill : {QColor(v, v, v), QColor(v, 0, 0), QColor(0, v, 0), QColor(0, 0, v),
                        QColor(v, v, 0), QColor(0, v, v), QColor(v, 0, v)})
      for (int t = 0; t <= 255; t += 17) {
        const QColor text(t, t, t);
        const QColor got = ReadableTextColor(fill, text);
        EXPECT_GE(ContrastRatio(fill, got), kMinimumTextContrast) << fill.name().toStdString();
        if (ContrastRatio(fill, text) >= kMinimumTextContrast) {
          EXPECT_EQ(got, text) << fill.name().toStdString();
        }
      }
}

}  // namespace
}  // namespace forms
