// The five weight bands and their verdicts. Each band's lower bound is inclusive.
#pragma once

#include <string_view>

namespace bmi {

// 1: below 18.5 (zero and negatives included), 2: below 23, 3: below 25, 4: below 30, 5: above.
// Compares the double exactly; every cut-off is representable: 18.5 gives 2, and the double just
// below 25 (24.999999999999996, which NumberToText shows as "25") gives 3.
int BandOf(double bmi);

// The verdict of a band from BandOf (1 to 5), in UTF-8: 1 "您的體重過瘦", 5
// "您的體重屬於肥胖第二級".
std::string_view VerdictText(int band);

}  // namespace bmi
