// Telling a screen reader something the window shows without moving the focus, such as a result
// written into a box the user is not in.
#pragma once

#include <QString>

namespace desktop {

// Has screen readers speak text and show it in braille while the focus and the window stay as
// they are, as an announcement of the window that was active at the call. Where Qt makes
// announcements itself (BMI_QT_ANNOUNCES, desktop/QtFeatures.h: Qt 6.8), it is Qt's own, which
// Orca 48 speaks (text, in the language of its voice) and flashes on its braille line; nothing
// comes up in the window. Elsewhere (Qt 6.4) a notification comes up for assistive technology
// alone, as a child of that window, in no list of the window's children and with no place on
// screen; it holds one label, whose name is text, and has no name of its own. Orca 43 speaks
// such a notification as soon as it shows ("notification", then text) and shows text on its
// braille line, which it fills from the labels inside a notification; its objects last until
// the second announcement after it comes, so that a screen reader still reading one finds its
// text. Either way, calls within a moment of each other (kAnnouncementMoment) are one
// announcement, of the newest text, made a moment after the last call; without an active window
// or with an empty text, the call does nothing (an announcement still to come stays).
// For example, after a press of the focused button,
// Announce("BMI= 22.8571428571429 評語: 您的體重屬於正常") has Orca 43 say "notification BMI=
// 22.8571428571429 評語: 您的體重屬於正常" (Orca 48 the same without "notification") and braille
// the text, and the focus is still on the button.
void Announce(const QString& text);

// How long Announce waits for another call before it announces: long enough to join the calls
// of one burst of key presses, short enough not to be heard as a delay.
inline constexpr int kAnnouncementMoment = 250;  // milliseconds

}  // namespace desktop
