// Telling a screen reader something the window shows without moving the focus, such as a result
// written into a box the user is not in.
#pragma once

#include <QString>

namespace desktop {

// Has screen readers speak text and show it in braille while the focus and the window stay as
// they are. A notification comes up for assistive technology alone, as a child of the window
// that was active at the call, in no list of the window's children and with no place on screen;
// it holds one label, whose name is text, and has no name of its own. Orca 43 speaks such a
// notification as soon as it shows ("notification", then text, in the language of its voice)
// and shows text on its braille line, which it fills from the labels inside a notification.
// Calls within a moment of each other (kAnnouncementMoment) are one announcement, of the newest
// text, made a moment after the last call. An announcement's objects last until the second
// after it comes, so that a screen reader still reading one finds its text. Without an active
// window or with an empty text, the call does nothing (an announcement still to come stays).
// For example, after a press of the focused button,
// Announce("BMI= 22.8571428571429 評語: 您的體重屬於正常") has Orca say "notification BMI=
// 22.8571428571429 評語: 您的體重屬於正常" and braille the same text, and the focus is still on
// the button.
void Announce(const QString& text);

// How long Announce waits for another call before it announces: long enough to join the calls
// of one burst of key presses, short enough not to be heard as a delay.
inline constexpr int kAnnouncementMoment = 250;  // milliseconds

}  // namespace desktop
