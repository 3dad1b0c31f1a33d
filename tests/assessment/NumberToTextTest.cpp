// The general format with 15 significant digits: the rounding at the sixteenth digit, fixed
// and scientific notation, and the texts of zero, infinities and NaN. On each arithmetic, and
// with the process's decimal symbol.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "assessment/NumberToText.h"
#include "tests/support/Arithmetics.h"
#include "tests/support/DecimalSymbolScope.h"
#include "tests/support/KnownAnswers.h"

namespace bmi::test {
namespace {

template <class A>
class NumberToTextOn : public ::testing::Test {
 protected:
  static std::string Text(typename A::Value x) { return NumberToTextWith<A>(x, '.'); }
  static std::string Text(std::uint64_t significand, std::uint16_t sign_exponent) {
    return Text(A::FromBits(significand, sign_exponent));
  }
};

TYPED_TEST_SUITE(NumberToTextOn, Arithmetics, ArithmeticName);

TYPED_TEST(NumberToTextOn, every_value_gives_its_text) {
  using A = TypeParam;
  for (const NumberAnswer& row : kNumberAnswers) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(NumberToTextWith<A>(A::FromDouble(row.value), row.decimal), row.text);
  }
}

TYPED_TEST(NumberToTextOn, extended_values_beyond_the_double_range_have_texts_too) {
  using A = TypeParam;
  // The largest finite extended value is about 1.18973149535723 × 10^4932.
  const typename A::Value largest = A::FromBits(0xFFFFFFFFFFFFFFFF, 0x7FFE);
  EXPECT_EQ(this->Text(largest), "1.18973149535723E4932");
  EXPECT_EQ(this->Text(A::Negate(largest)), "-1.18973149535723E4932");
  // The least normal one, about 3.36210314311209 × 10^-4932; denormals count as zero.
  EXPECT_EQ(this->Text(0x8000000000000000, 0x0001), "3.36210314311209E-4932");
  EXPECT_EQ(this->Text(0x4000000000000000, 0x0000), "0");
  // The longest text there is: 23 characters.
  EXPECT_EQ(this->Text(0x8000000000000000, 0x8001), "-3.36210314311209E-4932");
}

TYPED_TEST(NumberToTextOn,
           an_exponent_of_all_ones_is_a_nan_only_with_the_integer_bit_and_another_bit) {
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
  for (const Encoding& e : rows) {
    EXPECT_EQ(this->Text(e.significand, e.sign_exponent), e.text)
        << std::hex << e.sign_exponent << ":" << e.significand;
  }
}

// The process's arithmetic with its decimal symbol.
TEST(NumberToText, the_comma_symbol_separates_the_fraction_in_both_notations) {
  DecimalSymbolScope comma(',');
  EXPECT_EQ(NumberToText(rt::Arith::FromDouble(22.857142857142858)), "22,8571428571429");
  EXPECT_EQ(NumberToText(rt::Arith::FromDouble(0.00000015)), "1,5E-7");
  EXPECT_EQ(NumberToText(rt::Arith::FromDouble(0.0001)), "0,0001");
  EXPECT_EQ(DoubleToText(100), "100");
}

}  // namespace
}  // namespace bmi::test
