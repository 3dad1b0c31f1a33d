// A text property of a window on X11, for what Qt has no interface to.
#pragma once

#include <string_view>

class QWidget;

namespace desktop {

// Creates the window's native window if need be and sets its property name to value, of type
// UTF8_STRING. Nothing on other platforms.
void SetX11StringProperty(QWidget* window, const char* name, std::string_view value);

}  // namespace desktop
