// A font as a layout stores it. The height is in pixels, negative for the height of the
// characters without the leading, as the layouts give it.
#pragma once

#include <string>

#include "forms/TColor.h"

namespace forms {

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

inline constexpr int DEFAULT_CHARSET = 1;

struct FontSettings {
  std::string name = "MS Sans Serif";  // UTF-8
  int height = -11;
  unsigned style = 0;  // TFontStyle bits
  int charset = DEFAULT_CHARSET;
  TColor color = clWindowText;
  friend bool operator==(const FontSettings&, const FontSettings&) = default;
};

}  // namespace forms
