// Telling a screen reader something the window shows without moving the focus, such as a result
// written into a box the user is not in.
#pragma once

#include <QString>

namespace desktop {

// Has screen readers speak text while the focus and the window stay as they are: a notification
// whose name is text comes up for assistive technology alone, as a child of the active window
// that is in no list of its children and has no place on screen. Orca speaks such a notification
// as soon as it shows ("notification", then text, in the language of its voice). The previous
// announcement's object goes when the next comes. Without an active window or with an empty
// text, nothing happens. For example, after a press of the focused button,
// Announce("22.8571428571429 您的體重屬於正常") has Orca say "notification 22.8571428571429
// 您的體重屬於正常", and the focus is still on the button.
void Announce(const QString& text);

}  // namespace desktop
