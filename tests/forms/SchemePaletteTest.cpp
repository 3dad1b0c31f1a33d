// The application's palette for the desktop's colour scheme: which palette each look over each
// theme gives, and the texts of the palettes of our own readable.
#include <gtest/gtest.h>

#include <optional>

#include "forms/ReadableText.h"
#include "forms/SchemePalette.h"

namespace forms {
namespace {

using Look = desktop::ColorScheme::Look;

// Each row gives a look, the desktop's own palette if any, the platform theme's palette and the
// palette expected. A theme of the look's shade, or any theme under no preference, stays;
// otherwise our own DarkPalette or LightPalette replaces it. The desktop's dark colours win under
// a dark look, while a light look over them still gives LightPalette.
TEST(SchemePalette, keeps_what_matches_the_look_and_turns_the_rest) {
  QPalette light_theme(QColor(0xde, 0xad, 0xbe));
  light_theme.setColor(QPalette::WindowText, Qt::black);
  QPalette dark_theme(QColor(0x20, 0x20, 0x30));
  dark_theme.setColor(QPalette::WindowText, Qt::white);
  // The two-colour constructor takes the button colour first, then the window colour.
  QPalette kde_dark(QColor(0x31, 0x36, 0x3b), QColor(0x2a, 0x2e, 0x32));
  kde_dark.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
  // An empty optional stands for a desktop without colours of its own, leaving the choice to the
  // platform palette.
  const std::optional<QPalette> none;
  struct Row {
    const char* what;
    Look look;
    std::optional<QPalette> desktop;
    QPalette platform;
    QPalette expected;
  };
  const Row rows[] = {
      {"no preference keeps a light theme", Look::kNoPreference, none, light_theme, light_theme},
      {"no preference keeps a dark theme", Look::kNoPreference, none, dark_theme, dark_theme},
      {"light keeps a light theme", Look::kLight, none, light_theme, light_theme},
      {"dark keeps a dark theme", Look::kDark, none, dark_theme, dark_theme},
      {"dark over a light theme", Look::kDark, none, light_theme, DarkPalette()},
      {"light over a dark theme", Look::kLight, none, dark_theme, LightPalette()},
      {"the desktop's own colours over the theme's", Look::kDark, kde_dark, light_theme, kde_dark},
      {"light over the desktop's dark colours", Look::kLight, kde_dark, light_theme,
       LightPalette()},
  };
  // Whole palettes are compared, so a kept theme must come back unchanged in every role.
  for (const Row& row : rows)
    EXPECT_EQ(SchemePalette(row.look, row.desktop, row.platform), row.expected) << row.what;
}

// Both of our own palettes must report their own shade through IsDarkPalette and give every text
// role at least kMinimumTextContrast against the background it is drawn on.
TEST(SchemePalette, our_own_palettes_are_the_shade_they_say_and_every_text_reads) {
  const std::pair<QPalette::ColorRole, QPalette::ColorRole> texts[] = {
      {QPalette::WindowText, QPalette::Window},
      {QPalette::Text, QPalette::Base},
      {QPalette::Text, QPalette::AlternateBase},
      {QPalette::ButtonText, QPalette::Button},
      {QPalette::HighlightedText, QPalette::Highlight},
      {QPalette::ToolTipText, QPalette::ToolTipBase},
  };
  for (const auto& [palette, dark] : {std::pair(DarkPalette(), true), {LightPalette(), false}}) {
    EXPECT_EQ(IsDarkPalette(palette), dark);
    // Only the active and inactive groups are checked; disabled text is not held to the minimum.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      for (const auto& [text, background] : texts) {
        EXPECT_GE(ContrastRatio(palette.color(group, text), palette.color(group, background)),
                  kMinimumTextContrast)
            << (dark ? "dark " : "light ") << text << " on " << background;
      }
    }
  }
}

}  // namespace
}  // namespace forms
