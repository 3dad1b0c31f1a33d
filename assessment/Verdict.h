// The five weight bands and their verdicts. Each band's lower bound is inclusive.
#pragma once

#include <string_view>

namespace bmi {

// 1: below 18.5 (zero and negatives included), 2: below 23, 3: below 25, 4: below 30, 5: above.
// Compares the double exactly; every cut-off is representable.
int BandOf(double bmi);

// The verdict of a band (1 to 5), in UTF-8.
std::string_view VerdictText(int band);

}  // namespace bmi
