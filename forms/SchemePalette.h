// The application's palette for the desktop's colour scheme: its own colours where the desktop
// names them, else the platform theme's, turned dark or light where the desktop asks for a look
// that palette is not.
#pragma once

#include <QPalette>
#include <optional>

#include "desktop/ColorScheme.h"

namespace forms {

// True when the palette's window is darker than its text.
bool IsDarkPalette(const QPalette& palette);

// The dark palette for a desktop that asks for dark where its theme gave a light palette, after
// GNOME's dark Adwaita: every text at 4.5 : 1 or more on the background it goes with.
QPalette DarkPalette();

// The light palette for a desktop that asks for light where its theme gave a dark palette,
// Qt's own light colours (window #EFEFEF, text black on white boxes), with a selection dark
// enough for its white text.
QPalette LightPalette();

// desktop_palette where it is given (KDE's scheme), else platform (the platform theme's, as at
// start); then for a look of kDark a palette that is not dark becomes DarkPalette(), and for
// kLight a dark one becomes LightPalette(). kNoPreference keeps it.
QPalette SchemePalette(desktop::ColorScheme::Look look,
                       const std::optional<QPalette>& desktop_palette, const QPalette& platform);

}  // namespace forms
