// A fraction of more than 2^31 digits: a digit count kept in an int would wrap and turn a
// vanishing value into a huge one (or an error).
#include <gtest/gtest.h>

#include <string>

#include "assessment/TextToNumber.h"
#include "tests/support/DecimalSymbolScope.h"
#include "tests/support/ExtendedValues.h"

namespace bmi::test {
namespace {

TEST(TextToNumber, a_fraction_longer_than_any_int_does_not_wrap_its_digit_count) {
  DecimalSymbolScope dot('.');
  std::string text = "0.";
  text.append((1ull << 31) + 1, '0');
  text += '1';
  EXPECT_EQ(BitsOf(TextToNumber(text)), WidenedBits(0));
}

}  // namespace
}  // namespace bmi::test
