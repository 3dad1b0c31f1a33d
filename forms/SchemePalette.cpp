/*
 * Builds the application's palette. It picks the desktop's palette when there is one, else the
 * platform's, and swaps it for a fixed dark or light palette when its darkness disagrees with the
 * requested look. Darkness is judged only by comparing the lightness of the window colour with
 * that of its text.
 */
#include "forms/SchemePalette.h"

namespace forms {

bool IsDarkPalette(const QPalette& palette) {
  // Equal lightness counts as light.
  return palette.color(QPalette::Window).lightness() <
         palette.color(QPalette::WindowText).lightness();
}

QPalette DarkPalette() {
  const QColor window(0x35, 0x35, 0x35);
  const QColor text(0xee, 0xee, 0xec);
  const QColor disabled(0x91, 0x91, 0x91);
  // The bevels' shades from the button's colour, as Qt derives them.
  QPalette p(QColor(0x40, 0x40, 0x40), window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(0x26, 0x26, 0x26));
  p.setColor(QPalette::ToolTipText, Qt::white);
  p.setColor(QPalette::Link, QColor(0x62, 0xa0, 0xea));
  p.setColor(QPalette::LinkVisited, QColor(0xc0, 0x61, 0xcb));
  p.setColor(QPalette::PlaceholderText, disabled);
  // Only the three text roles get a disabled colour. The other roles keep what the constructor
  // derived for the Disabled group.
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  return p;
}

QPalette LightPalette() {
  // Window, button and bevels from the button's colour; white boxes, black texts.
  QPalette p(QColor(0xef, 0xef, 0xef));
  p.setColor(QPalette::Highlight, QColor(0x2a, 0x7a, 0xb0));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
  p.setColor(QPalette::ToolTipText, Qt::black);
  p.setColor(QPalette::Link, QColor(0x00, 0x00, 0xff));
  p.setColor(QPalette::LinkVisited, QColor(0xff, 0x00, 0xff));
  return p;
}

QPalette SchemePalette(desktop::ColorScheme::Look look,
                       const std::optional<QPalette>& desktop_palette, const QPalette& platform) {
  // A given desktop palette wins even when its look disagrees; in that case it is replaced whole
  // rather than adjusted.
  const QPalette& chosen = desktop_palette ? *desktop_palette : platform;
  using Look = desktop::ColorScheme::Look;
  if (look == Look::kDark && !IsDarkPalette(chosen)) return DarkPalette();
  if (look == Look::kLight && IsDarkPalette(chosen)) return LightPalette();
  // With kNoPreference, or a look that already matches, the chosen palette is kept.
  return chosen;
}

}  // namespace forms
