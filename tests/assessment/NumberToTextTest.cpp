// The general format with 15 significant digits: the rounding at the sixteenth digit, fixed
// and scientific notation, and the texts of zero, infinities and NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "TestSupport.h"
#include "assessment/Assessment.h"
#include "assessment/NumberToText.h"

namespace bmi::test {
namespace {

struct Row {
  double value;
  const char* text;
};

const Row kRows[] = {
    {22.857142857142858, "22.8571428571429"},  // 70 / 1.75²
    {23.437499999999996, "23.4375"},           // 60 / 1.6²
    {24.44444444444445, "24.4444444444445"},   // just below a tie, raised at the 16th digit
    {11.20293847566575, "11.2029384756658"},
    {0.30000000000000004, "0.3"},
    {100, "100"},
    {0.5, "0.5"},
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {-22.5, "-22.5"},
    {0.0, "0"},
    {-0.0, "0"},
    {0.0001, "0.0001"},
    {0.00001, "1E-5"},
    {0.00000015, "1.5E-7"},
    {999999999999999, "999999999999999"},
    {999999999999999.9, "1E15"},  // nines carry into a new leading digit
    {1e15, "1E15"},
    {1234567890123456.0, "1.23456789012346E15"},
    {123456789012345678.0, "1.23456789012346E17"},
    {std::numeric_limits<double>::max(), "1.79769313486232E308"},
    {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    {0x1p-681, "9.96719495109757E-206"},
    {std::numeric_limits<double>::infinity(), "INF"},
    {-std::numeric_limits<double>::infinity(), "-INF"},
    {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {-std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {0.002285714285714286, "0.00228571428571429"},
    {7e307, "7E307"},
    {-1.5e-300, "-1.5E-300"},
    {120, "120"},
    {0.00099999999999999999, "0.001"},
};

TEST(NumberToText, every_value_gives_its_text) {
  DecimalSymbolScope dot('.');
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(NumberToText(rt::Arith::FromDouble(row.value)), row.text);
  }
}

TEST(NumberToText, the_comma_symbol_separates_the_fraction_in_both_notations) {
  DecimalSymbolScope comma(',');
  EXPECT_EQ(NumberToText(rt::Arith::FromDouble(22.857142857142858)), "22,8571428571429");
  EXPECT_EQ(NumberToText(rt::Arith::FromDouble(0.00000015)), "1,5E-7");
  EXPECT_EQ(NumberToText(rt::Arith::FromDouble(0.0001)), "0,0001");
  EXPECT_EQ(BmiText(100), "100");
}

TEST(NumberToText, extended_values_beyond_the_double_range_have_texts_too) {
  DecimalSymbolScope dot('.');
  // The largest finite extended value is about 1.18973149535723 × 10^4932.
  const rt::Extended largest = rt::Arith::FromBits(0xFFFFFFFFFFFFFFFF, 0x7FFE);
  EXPECT_EQ(NumberToText(largest), "1.18973149535723E4932");
  EXPECT_EQ(NumberToText(rt::Arith::Negate(largest)), "-1.18973149535723E4932");
  // The least normal one, about 3.36210314311209 × 10^-4932; denormals count as zero.
  EXPECT_EQ(NumberToText(rt::Arith::FromBits(0x8000000000000000, 0x0001)),
            "3.36210314311209E-4932");
  EXPECT_EQ(NumberToText(rt::Arith::FromBits(0x4000000000000000, 0x0000)), "0");
  // The longest text there is: 23 characters.
  EXPECT_EQ(NumberToText(rt::Arith::FromBits(0x8000000000000000, 0x8001)),
            "-3.36210314311209E-4932");
}

TEST(NumberToText, an_exponent_of_all_ones_is_a_nan_only_with_the_integer_bit_and_another_bit) {
  struct Encoding {
    std::uint64_t significand;
    std::uint16_t sign_exponent;
    const char* text;
  };
  const Encoding rows[] = {
      {0x8000000000000000, 0x7FFF, "INF"},  {0x8000000000000000, 0xFFFF, "-INF"},
      {0x0000000000000000, 0x7FFF, "INF"},   // pseudo-infinity: no integer bit
      {0x4000000000000000, 0xFFFF, "-INF"},  // pseudo-NaN: no integer bit
      {0xC000000000000000, 0x7FFF, "NAN"},  {0x8000000000000001, 0xFFFF, "NAN"},
      {0x0000000000000001, 0x8000, "0"},  // a biased exponent of zero: zero or a denormal
  };
  DecimalSymbolScope dot('.');
  for (const Encoding& e : rows) {
    EXPECT_EQ(NumberToText(rt::Arith::FromBits(e.significand, e.sign_exponent)), e.text)
        << std::hex << e.sign_exponent << ":" << e.significand;
  }
}

}  // namespace
}  // namespace bmi::test
