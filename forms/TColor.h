// Colours as layouts name them: a fixed red-green-blue value, or one of the system's colours,
// which is looked up in the system colours' palette whenever it is applied.
#pragma once

#include <QColor>
#include <QMetaType>
#include <QPalette>
#include <optional>
#include <string>
#include <string_view>

namespace forms {

class TColor {
 public:
  constexpr TColor() = default;
  static constexpr TColor Rgb(unsigned rgb) { return TColor(false, rgb & 0xFFFFFFu); }
  static constexpr TColor System(QPalette::ColorRole role) {
    return TColor(true, static_cast<unsigned>(role));
  }

  constexpr bool IsSystem() const { return system_; }
  // The colour itself: a system colour resolved in palette, in the active colour group or in
  // the given one.
  QColor ToQColor(const QPalette& palette) const;
  QColor ToQColor(const QPalette& palette, QPalette::ColorGroup group) const;
  // With the system colours' palette.
  QColor ToQColor() const;

  friend constexpr bool operator==(TColor, TColor) = default;

 private:
  constexpr TColor(bool system, unsigned value) : system_(system), value_(value) {}
  bool system_ = false;
  unsigned value_ = 0;  // 0xRRGGBB, or the palette role
};

inline constexpr TColor clBlack = TColor::Rgb(0x000000);
inline constexpr TColor clMaroon = TColor::Rgb(0x800000);
inline constexpr TColor clGreen = TColor::Rgb(0x008000);
inline constexpr TColor clOlive = TColor::Rgb(0x808000);
inline constexpr TColor clNavy = TColor::Rgb(0x000080);
inline constexpr TColor clPurple = TColor::Rgb(0x800080);
inline constexpr TColor clTeal = TColor::Rgb(0x008080);
inline constexpr TColor clGray = TColor::Rgb(0x808080);
inline constexpr TColor clSilver = TColor::Rgb(0xC0C0C0);
inline constexpr TColor clRed = TColor::Rgb(0xFF0000);
inline constexpr TColor clLime = TColor::Rgb(0x00FF00);
inline constexpr TColor clYellow = TColor::Rgb(0xFFFF00);
inline constexpr TColor clBlue = TColor::Rgb(0x0000FF);
inline constexpr TColor clFuchsia = TColor::Rgb(0xFF00FF);
inline constexpr TColor clAqua = TColor::Rgb(0x00FFFF);
inline constexpr TColor clWhite = TColor::Rgb(0xFFFFFF);
inline constexpr TColor clMoneyGreen = TColor::Rgb(0xC0DCC0);
inline constexpr TColor clSkyBlue = TColor::Rgb(0xA6CAF0);
inline constexpr TColor clCream = TColor::Rgb(0xFFFBF0);
inline constexpr TColor clMedGray = TColor::Rgb(0xA0A0A4);

inline constexpr TColor clBtnFace = TColor::System(QPalette::Button);
inline constexpr TColor clBtnText = TColor::System(QPalette::ButtonText);
inline constexpr TColor clWindow = TColor::System(QPalette::Base);
inline constexpr TColor clWindowText = TColor::System(QPalette::WindowText);

// What a surface (a form, a label's own fill) in color is drawn in: clBtnFace is the face of
// buttons and the background of windows alike, so on a surface it is the palette's window colour,
// which a desktop's palette may tell apart from its buttons' colour. Any other colour is itself.
constexpr TColor SurfaceColor(TColor color) {
  return color == clBtnFace ? TColor::System(QPalette::Window) : color;
}

// The palette the system colours come from: the desktop's, light or dark, as its platform theme
// gives it to the application. Controls with fixed fills keep their text readable on them
// themselves (ReadableText.h).
QPalette SystemColors();

// The colour of an identifier such as "clYellow" (case-insensitive), or of a hexadecimal
// "#RRGGBB"; nothing for any other text.
std::optional<TColor> ColorFromIdent(std::string_view ident);
// The other way: the identifier of a named colour, "#RRGGBB" for any other fixed one, and
// nothing for a system colour that has no name.
std::optional<std::string> ColorToIdent(TColor color);

}  // namespace forms

Q_DECLARE_METATYPE(forms::TColor)
