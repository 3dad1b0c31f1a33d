// Which texts are numbers and which value each denotes, to the bit; the error for every other
// text, quoting it whole.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "assessment/Assessment.h"
#include "assessment/TextToNumber.h"
#include "runtime/Exception.h"

namespace bmi::test {
namespace {

struct ValidRow {
  std::string text;
  rt::ExtendedBits value;
};

// The expected bits come from the double with the same value: every row is exact in both.
const ValidRow kValid[] = {
    {"70", WidenedBits(70)},
    {" 1.75 ", WidenedBits(1.75)},
    {"+1.75", WidenedBits(1.75)},
    {"175e-2", WidenedBits(1.75)},
    {"1.75E+0", WidenedBits(1.75)},
    {"007", WidenedBits(7)},
    {"5.", WidenedBits(5)},
    {"5e", WidenedBits(5)},
    {"5e+", WidenedBits(5)},
    {"5e-", WidenedBits(5)},
    {".5", WidenedBits(0.5)},
    {".", WidenedBits(0)},
    {"+.", WidenedBits(0)},
    {".e5", WidenedBits(0)},
    {"-0", WidenedBits(-0.0)},
    {"-.", WidenedBits(-0.0)},
    {"1e-4999", WidenedBits(0)},
    {"0e4999", WidenedBits(0)},
    {"1e00000000004", WidenedBits(10000)},
    {"     -2.5e1   ", WidenedBits(-25)},
    {std::string(5000, '0') + "1", WidenedBits(1)},
    {"0." + std::string(5200, '0') + "1", WidenedBits(0)},
    {"5895.3198493031", {0xB83A8F0D26C3B400, 0x3FFF + 12}},
};

TEST(TextToNumber, every_number_text_gives_its_exact_extended_value) {
  DecimalSymbolScope dot('.');
  for (const ValidRow& row : kValid) {
    SCOPED_TRACE(row.text.substr(0, 40));
    EXPECT_EQ(BitsOf(TextToNumber(row.text)), row.value);
  }
}

TEST(TextToNumber, the_two_roundings_of_a_long_text_can_miss_the_nearest_double) {
  DecimalSymbolScope dot('.');
  EXPECT_EQ(DoubleBits(TextToDouble("5895.3198493031")), DoubleBits(5895.3198493030995));
  EXPECT_NE(DoubleBits(5895.3198493030995), DoubleBits(5895.3198493031));
}

TEST(TextToNumber, values_beyond_the_double_range_are_accepted_and_overflow_only_as_doubles) {
  DecimalSymbolScope dot('.');
  for (const char* text : {"1e500", "1e4932", "-1e309", "1.7976931348623159e308"}) {
    SCOPED_TRACE(text);
    const rt::Extended x = TextToNumber(text);
    EXPECT_GE(rt::Arith::SignExponent(x) & 0x7FFF, 0x3FFF + 1023);
    EXPECT_LT(rt::Arith::SignExponent(x) & 0x7FFF, 0x7FFF);
    EXPECT_THROW(TextToDouble(text), rt::EOverflow);
  }
  EXPECT_EQ(BitsOf(TextToNumber("1e0500")), BitsOf(TextToNumber("1e500")));
  // 10^4932 lies in the top binade, just below the extended maximum of 1.19 × 10^4932.
  EXPECT_EQ(rt::Arith::SignExponent(TextToNumber("1e4932")), 0x7FFE);
}

struct DoubleRow {
  const char* text;
  double value;
};

const DoubleRow kDoubles[] = {
    {"1.7976931348623157e308", 1.7976931348623157e308},
    {"-1.7976931348623157e308", -1.7976931348623157e308},
    {"2.2250738585072014e-308", 2.2250738585072014e-308},  // the least normal double
    {"1e-310", 1e-310},                                    // subnormal, no error
    {"4.9406564584124654e-324", 4.9406564584124654e-324},  // the least subnormal
    {"2.4703282292062328e-324", 4.9406564584124654e-324},  // just above half of it
    {"2.4703282292062327e-324", 0.0},                      // just below half of it
    {"1e-400", 0.0},
    {"-1e-400", -0.0},
};

TEST(TextToNumber, rounding_to_double_keeps_subnormals_and_goes_to_zero_silently) {
  DecimalSymbolScope dot('.');
  for (const DoubleRow& row : kDoubles) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(DoubleBits(TextToDouble(row.text)), DoubleBits(row.value));
  }
}

const char* const kInvalid[] = {
    "",
    "   ",
    "+",
    "-",
    "e5",
    "- 5",
    "1 .75",
    "1.7.5",
    "1,75",
    "1,000",
    "1.75 kg",
    "0x10",
    "INF",
    "NAN",
    "inf",
    "1e+-5",
    "1e4933",
    "1e4999",
    "1e5000",
    "1e-5000",
    "1e05000",
    "\t1.75",
    "1.75\t",
    "\xC2\xA0"
    "1.75",  // no-break space
    "\xE3\x80\x80"
    "1.75",                                  // ideographic space
    "\xEF\xBC\x91\xEF\xBC\x97\xEF\xBC\x95",  // full-width digits
    "1\xEF\xBC\x8E"
    "75",  // full-width full stop
    "++1",
    "+-1",
    "1e5e5",
    "1.75.",
    "Edit4",
    "abc",
    "%s%n%x",
    "1..",
    "1e 5",
    "1 e5",
};

TEST(TextToNumber, every_other_text_raises_the_conversion_error_quoting_it) {
  DecimalSymbolScope dot('.');
  for (const char* text : kInvalid) {
    SCOPED_TRACE(text);
    try {
      TextToNumber(text);
      ADD_FAILURE() << "accepted";
    } catch (const rt::EConvertError& e) {
      EXPECT_EQ(e.Message(), NotANumber(text));
    }
  }
}

TEST(TextToNumber, a_value_beyond_the_extended_range_makes_the_text_invalid) {
  DecimalSymbolScope dot('.');
  // A mantissa of 4933 digits overflows while it is folded, whatever the exponent says after.
  const std::string rows[] = {
      "1" + std::string(4933, '0'),
      std::string(4933, '9'),
      "1" + std::string(5000, '0') + "e-4999",
      "1" + std::string(4932, '0') + "0.5",
  };
  for (const std::string& text : rows) {
    SCOPED_TRACE(text.size());
    EXPECT_THROW(TextToNumber(text), rt::EConvertError);
  }
  EXPECT_NO_THROW(TextToNumber("1" + std::string(4932, '0')));
}

TEST(TextToNumber, with_a_comma_symbol_only_the_comma_separates_the_fraction) {
  DecimalSymbolScope comma(',');
  EXPECT_EQ(BitsOf(TextToNumber("1,75")), WidenedBits(1.75));
  EXPECT_EQ(BitsOf(TextToNumber(" -,5e1 ")), WidenedBits(-5));
  for (const char* text : {"1.75", "1,7,5", "1.000,5"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(TextToNumber(text), rt::EConvertError);
  }
}

TEST(TextToNumber, the_message_quotes_the_text_whole_as_data) {
  DecimalSymbolScope dot('.');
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
    try {
      TextToNumber(text);
      ADD_FAILURE() << "accepted";
    } catch (const rt::EConvertError& e) {
      EXPECT_EQ(e.Message(), NotANumber(text));
    }
  }
}

TEST(TextToNumber, a_megabyte_of_digits_or_spaces_still_gives_its_value) {
  DecimalSymbolScope dot('.');
  EXPECT_EQ(BitsOf(TextToNumber("0." + std::string(1 << 20, '0') + "1")), WidenedBits(0));
  EXPECT_EQ(BitsOf(TextToNumber(std::string(1 << 20, ' ') + "5" + std::string(1 << 20, ' '))),
            WidenedBits(5));
  EXPECT_EQ(BitsOf(TextToNumber(std::string(1 << 20, '0') + "1.5")), WidenedBits(1.5));
}

}  // namespace
}  // namespace bmi::test
