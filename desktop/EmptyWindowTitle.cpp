/*
 * Hides a window's X11 title by emptying its two name properties.
 */
#include "desktop/EmptyWindowTitle.h"

#include "desktop/X11Property.h"

namespace desktop {

void ShowEmptyTitle(QWidget* window) {
  for (const char* name : {"WM_NAME", "_NET_WM_NAME"}) SetX11StringProperty(window, name, {});
}

}  // namespace desktop
