/*
 * Converts colour identifiers to TColor values and back, and resolves a TColor to the QColor it
 * stands for. One table of named colours serves both directions; any other fixed colour is written
 * and read as "#RRGGBB". A system colour holds a palette role and is looked up in a palette each
 * time it is resolved, by default the application's current one.
 */
#include "forms/TColor.h"

#include <QGuiApplication>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

namespace forms {
namespace {

// Each entry works both ways: ColorFromIdent matches its name case-insensitively and ColorToIdent
// matches its value, so a colour not listed here falls back to hexadecimal or to nothing.
constexpr std::array<std::pair<std::string_view, TColor>, 24> kIdents{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clBtnFace", clBtnFace},
    {"clBtnText", clBtnText},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
}};

// The cast to unsigned char keeps a negative char out of std::tolower, where it would be
// undefined.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

QColor TColor::ToQColor(const QPalette& palette) const {
  return ToQColor(palette, QPalette::Active);
}

QColor TColor::ToQColor(const QPalette& palette, QPalette::ColorGroup group) const {
  // For a system colour value_ holds the palette role, so it is cast back and looked up in the
  // requested colour group.
  if (system_) return palette.color(group, static_cast<QPalette::ColorRole>(value_));
  return QColor::fromRgb(static_cast<QRgb>(value_));
}

QColor TColor::ToQColor() const { return ToQColor(SystemColors()); }

QPalette SystemColors() { return QGuiApplication::palette(); }

std::optional<TColor> ColorFromIdent(std::string_view ident) {
  for (const auto& [name, color] : kIdents)
    if (EqualsIgnoringCase(ident, name)) return color;
  // Names are tried first; then only exactly seven characters are parsed, so "#1A2b3C" gives 1,
  // 10, 2, 11, 3, 12 and the value 0x1A2B3C, while any non-hex digit yields nothing.
  if (ident.size() == 7 && ident[0] == '#') {
    unsigned rgb = 0;
    for (char c : ident.substr(1)) {
      const int digit = std::isxdigit(static_cast<unsigned char>(c))
                            ? (std::isdigit(static_cast<unsigned char>(c))
                                   ? c - '0'
                                   : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10)
                            : -1;
      if (digit < 0) return std::nullopt;
      rgb = rgb * 16 + static_cast<unsigned>(digit);
    }
    return TColor::Rgb(rgb);
  }
  return std::nullopt;
}

std::optional<std::string> ColorToIdent(TColor color) {
  for (const auto& [name, named] : kIdents)
    if (named == color) return std::string(name);
  // A system colour outside the table, such as the window role from SurfaceColor, has no
  // identifier.
  if (color.IsSystem()) return std::nullopt;
  char text[8];
  // The mask drops the alpha from rgb(), so Rgb(0x1A2B3C) prints "#1A2B3C"; eight chars hold the
  // hash, six digits and the terminator.
  std::snprintf(text, sizeof text, "#%06X", color.ToQColor().rgb() & 0xFFFFFFu);
  return std::string(text);
}

}  // namespace forms
