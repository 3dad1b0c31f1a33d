// Text that stays readable on the colour behind it: the contrast of two colours as the web's
// accessibility guidelines measure it, and the colour a control draws its text in on a fill of
// its own.
#pragma once

#include <QColor>

namespace forms {

// The lowest contrast a text keeps on what it is drawn on.
inline constexpr double kMinimumTextContrast = 4.5;

// The relative luminance of a colour's sRGB components, alpha ignored: 0 for black, 1 for white.
double RelativeLuminance(QColor color);

// (L1 + 0.05) ÷ (L2 + 0.05), L1 being the lighter colour's luminance: 1 for two equal colours,
// 21 for black and white, the same either way round.
double ContrastRatio(QColor a, QColor b);

// The colour to draw text in on fill: text itself where it keeps kMinimumTextContrast on it,
// else black or white, whichever contrasts more (black on a tie). One of those two always keeps
// at least 4.58 : 1, the square root of 21, so the result is readable on any fill. A desktop's
// text colour goes with its own backgrounds; a fixed fill may need the other one.
// Example: a dark scheme's text #EFF0F1 on a yellow fill (#FFFF00) keeps 1.06 : 1, so the text
// is black (19.56 : 1); on red (#FF0000) white would keep only 4.00 : 1 and black 5.25 : 1, so
// it is black there too, and on navy (#000080) #EFF0F1 keeps 14.03 : 1 and stays. Black text
// stays on all of those but navy.
QColor ReadableTextColor(QColor fill, QColor text);

}  // namespace forms
