/*
 * Tests turning layout colour identifiers into TColor values and back. ColorFromIdent accepts cl
 * names in any case or six-digit "#" hex, and returns nothing for anything else. Named system
 * colours stay unresolved until ToQColor looks their role up in a palette, the application's when
 * none is passed. ColorToIdent prefers a cl name over hex even for a plain RGB value, gives
 * nothing for a system role without a name, and whatever it gives reads back to an equal colour.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <optional>
#include <string>

#include "forms/TColor.h"

namespace forms {
namespace {

TEST(ColorFromIdent, gives_the_fixed_colours_their_values) {
  struct Case {
    const char* ident;
    QRgb rgb;
  };
  const Case cases[] = {
      {"clYellow", 0xFFFF00},     {"clSkyBlue", 0xA6CAF0}, {"clRed", 0xFF0000},
      {"clLime", 0x00FF00},       {"clAqua", 0x00FFFF},    {"clFuchsia", 0xFF00FF},
      {"clMoneyGreen", 0xC0DCC0}, {"clBlack", 0x000000},   {"clWhite", 0xFFFFFF},
      {"CLYELLOW", 0xFFFF00},     {"#a6CAf0", 0xA6CAF0},
  };
  for (const Case& c : cases) {
    const std::optional<TColor> color = ColorFromIdent(c.ident);
    ASSERT_TRUE(color) << c.ident;
    EXPECT_FALSE(color->IsSystem());
    // rgb() includes an opaque alpha byte, hence the 0xFF000000 mask.
    EXPECT_EQ(color->ToQColor().rgb(), 0xFF000000u | c.rgb) << c.ident;
  }
}

TEST(ColorFromIdent, takes_the_system_colours_from_the_palette_when_applied) {
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(1, 2, 3));
  palette.setColor(QPalette::Base, QColor(4, 5, 6));
  palette.setColor(QPalette::WindowText, QColor(7, 8, 9));
  EXPECT_EQ(ColorFromIdent("clBtnFace")->ToQColor(palette), QColor(1, 2, 3));
  EXPECT_EQ(ColorFromIdent("clWindow")->ToQColor(palette), QColor(4, 5, 6));
  EXPECT_EQ(ColorFromIdent("clWindowText")->ToQColor(palette), QColor(7, 8, 9));
  EXPECT_EQ(clBtnFace.ToQColor(), QGuiApplication::palette().color(QPalette::Button));
}

TEST(ColorFromIdent, refuses_anything_else) {
  // Near misses: a misspelling, a bare colour word, five and seven hex digits, a non-hex digit and
  // a 0x prefix.
  for (const char* text : {"", "clYelow", "yellow", "#FFFF0", "#FFFF000", "#GGFF00", "0xFFFF00"})
    EXPECT_FALSE(ColorFromIdent(text)) << text;
}

TEST(ColorToIdent, names_each_colour_as_a_layout_would_and_reads_back_the_same) {
  struct Case {
    TColor color;
    std::optional<std::string> ident;
  };
  const Case cases[] = {
      {clYellow, "clYellow"},
      {clMoneyGreen, "clMoneyGreen"},
      {clBtnFace, "clBtnFace"},
      {clWindowText, "clWindowText"},
      // A fixed colour of another name's value takes the name, as the layouts write it.
      {TColor::Rgb(0xFFFF00), "clYellow"},
      {TColor::Rgb(0x0A0B0C), "#0A0B0C"},
      {TColor::System(QPalette::Highlight), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToIdent(c.color), c.ident) << c.ident.value_or("(none)");
    if (c.ident) {
      EXPECT_EQ(ColorFromIdent(*c.ident), c.color) << *c.ident;
    }
  }
}

}  // namespace
}  // namespace forms
