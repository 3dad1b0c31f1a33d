// A window whose title is empty. Qt never lets a title be empty on screen: it puts the
// application's name there instead, and that name falls back to the executable's file name.
#pragma once

class QWidget;

namespace desktop {

// Creates the window's native window if need be and gives it an empty title. On X11 its name
// properties are emptied after Qt has set them; elsewhere Qt's own title stays.
void ShowEmptyTitle(QWidget* window);

}  // namespace desktop
