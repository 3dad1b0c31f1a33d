// Which texts are numbers and which value each denotes, to the bit; the error for every other
// text, quoting it whole. On each arithmetic, and with the process's decimal symbol.
#include <gtest/gtest.h>

#include <string>

#include "assessment/Assessment.h"
#include "assessment/TextToNumber.h"
#include "runtime/Exception.h"
#include "tests/support/Arithmetics.h"
#include "tests/support/ConversionOutcome.h"
#include "tests/support/DecimalSymbolScope.h"
#include "tests/support/ExtendedValues.h"
#include "tests/support/KnownAnswers.h"

namespace bmi::test {
namespace {

// Both helpers fix the decimal symbol to a point, so each typed test runs the same on every
// arithmetic in Arithmetics, whatever DecimalSymbol the process holds.
template <class A>
class TextToNumberOn : public ::testing::Test {
 protected:
  static typename A::Value Number(std::string_view text) { return TextToNumberWith<A>(text, '.'); }
  static double Double(std::string_view text) { return TextToDoubleWith<A>(text, '.'); }
};

TYPED_TEST_SUITE(TextToNumberOn, Arithmetics, ArithmeticName);

TYPED_TEST(TextToNumberOn, every_number_text_gives_its_exact_extended_value) {
  for (const TextAnswer& row : kTextAnswers) {
    // Rows without a value are the texts that must be refused; they are checked in the next test,
    // so each row is covered exactly once.
    if (!row.value) continue;
    // Only the first 40 characters go into the trace, since some rows are very long.
    SCOPED_TRACE(row.text.substr(0, 40));
    EXPECT_EQ(ConvertOn<TypeParam>(row.text, row.decimal), Expected(row));
  }
}

TYPED_TEST(TextToNumberOn, every_other_text_raises_the_conversion_error_quoting_it) {
  for (const TextAnswer& row : kTextAnswers) {
    if (row.value) continue;
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ConvertOn<TypeParam>(row.text, row.decimal), Expected(row));
  }
}

TYPED_TEST(TextToNumberOn, the_two_roundings_of_a_long_text_can_miss_the_nearest_double) {
  // The text goes to an extended value and then to double; those two roundings land on
  // 5895.3198493030995, and the next line shows this differs from the double the literal
  // 5895.3198493031 gives.
  EXPECT_EQ(DoubleBits(this->Double("5895.3198493031")), DoubleBits(5895.3198493030995));
  EXPECT_NE(DoubleBits(5895.3198493030995), DoubleBits(5895.3198493031));
}

TYPED_TEST(TextToNumberOn,
           values_beyond_the_double_range_are_accepted_and_overflow_only_as_doubles) {
  using A = TypeParam;
  // Each value reaches at least the binade of 2^1023, yet stays below the all-ones exponent of an
  // infinity; only the rounding to double raises EOverflow.
  for (const char* text : {"1e500", "1e4932", "-1e309", "1.7976931348623159e308"}) {
    SCOPED_TRACE(text);
    const typename A::Value x = this->Number(text);
    EXPECT_GE(A::SignExponent(x) & 0x7FFF, 0x3FFF + 1023);
    EXPECT_LT(A::SignExponent(x) & 0x7FFF, 0x7FFF);
    EXPECT_THROW(this->Double(text), rt::EOverflow);
  }
  // A leading zero in the exponent does not change the value.
  EXPECT_EQ(FieldsOf<A>(this->Number("1e0500")), FieldsOf<A>(this->Number("1e500")));
  // 10^4932 lies in the top binade, just below the extended maximum of 1.19 × 10^4932.
  EXPECT_EQ(A::SignExponent(this->Number("1e4932")), 0x7FFE);
}

TYPED_TEST(TextToNumberOn, rounding_to_double_keeps_subnormals_and_goes_to_zero_silently) {
  for (const DoubleAnswer& row : kDoubleAnswers) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(DoubleBits(this->Double(row.text)), DoubleBits(row.value));
  }
}

// In the third row the exponent would bring the value back to 10, but the mantissa has already
// overflowed while it was being folded.
TYPED_TEST(TextToNumberOn, a_value_beyond_the_extended_range_makes_the_text_invalid) {
  // A mantissa of 4933 digits overflows while it is folded, whatever the exponent says after.
  const std::string rows[] = {
      "1" + std::string(4933, '0'),
      std::string(4933, '9'),
      "1" + std::string(5000, '0') + "e-4999",
      "1" + std::string(4932, '0') + "0.5",
  };
  for (const std::string& text : rows) {
    SCOPED_TRACE(text.size());
    EXPECT_THROW(this->Number(text), rt::EConvertError);
  }
  // 10^4932 is the largest power of ten here that still folds, so the rows above fail through
  // their size and not through their form.
  EXPECT_NO_THROW(this->Number("1" + std::string(4932, '0')));
}

TYPED_TEST(TextToNumberOn, the_message_quotes_the_text_whole_as_data) {
  const std::string rows[] = {
      " 1,75 ",    // both spaces kept
      "%s%n%d%%",  // never a format
      std::string("7\0"
                  "8",
                  3),             // an embedded zero byte does not end the text
      std::string(1 << 20, '1'),  // a megabyte of digits
      std::string(1 << 20, '5') + "x",
  };
  for (const std::string& text : rows) {
    SCOPED_TRACE(text.size());
    // A try and catch block is used instead of EXPECT_THROW so that the message can be compared as
    // well as the exception type.
    try {
      this->Number(text);
      ADD_FAILURE() << "accepted";
    } catch (const rt::EConvertError& e) {
      EXPECT_EQ(e.Message(), NotANumber(text));
    }
  }
}

TYPED_TEST(TextToNumberOn, a_megabyte_of_digits_or_spaces_still_gives_its_value) {
  using A = TypeParam;
  // The value lies far below the least denormal and comes out as zero; two million spaces and
  // leading zeros are then simply skipped.
  EXPECT_EQ(FieldsOf<A>(this->Number("0." + std::string(1 << 20, '0') + "1")), WidenedBits(0));
  EXPECT_EQ(FieldsOf<A>(this->Number(std::string(1 << 20, ' ') + "5" + std::string(1 << 20, ' '))),
            WidenedBits(5));
  EXPECT_EQ(FieldsOf<A>(this->Number(std::string(1 << 20, '0') + "1.5")), WidenedBits(1.5));
}

// The process's arithmetic with its decimal symbol.
TEST(TextToNumber, with_a_comma_symbol_only_the_comma_separates_the_fraction) {
  DecimalSymbolScope comma(',');
  EXPECT_EQ(BitsOf(TextToNumber("1,75")), WidenedBits(1.75));
  // A sign, an empty integer part, an exponent and surrounding spaces all work with the comma:
  // −0.5 × 10^1 = −5.
  EXPECT_EQ(BitsOf(TextToNumber(" -,5e1 ")), WidenedBits(-5));
  // Once the comma is the symbol, a point is an invalid byte, and a second comma is invalid too.
  for (const char* text : {"1.75", "1,7,5", "1.000,5"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(TextToNumber(text), rt::EConvertError);
  }
}

}  // namespace
}  // namespace bmi::test
