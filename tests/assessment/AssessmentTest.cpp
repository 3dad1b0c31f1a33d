// The assessment from the two texts to the BMI text and the verdict, or to the first fault met;
// what the caller's floating-point unit looks like afterwards; no fault carries over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "assessment/Assessment.h"
#include "runtime/Exception.h"
#if defined(__x86_64__) || defined(__i386__)
#include "runtime/X87Arith.h"
#include "tests/support/X87Probe.h"
#endif

namespace bmi::test {
namespace {

const char* const kVerdict[6] = {
    "",
    "您的體重過瘦",
    "您的體重屬於正常",
    "您的體重屬於肥胖",
    "您的體重屬於肥胖第一級",
    "您的體重屬於肥胖第二級",
};

struct Row {
  const char* weight;
  const char* height;
  // Either the result...
  const char* bmi_text;
  int band;
  double bmi;  // checked to the bit where it is given (not zero)
  // ...or the error.
  const char* error_kind;
  const char* message;
};

Row Ok(const char* w, const char* h, const char* text, int band, double bmi = 0) {
  return {w, h, text, band, bmi, nullptr, nullptr};
}
Row Fails(const char* w, const char* h, const char* kind, const char* message) {
  return {w, h, nullptr, 0, 0, kind, message};
}

const char kOverflow[] = "Floating point overflow";
const char kZeroDivide[] = "Floating point division by zero";
const char kInvalidOp[] = "Invalid floating point operation";

const Row kRows[] = {
    Ok("70", "1.75", "22.8571428571429", 2, 22.857142857142858),
    // Exact boundaries fall into the upper band.
    Ok("41.625", "1.5", "18.5", 2, 18.5),
    Ok("51.75", "1.5", "23", 3, 23),
    Ok("56.25", "1.5", "25", 4, 25),
    Ok("67.5", "1.5", "30", 5, 30),
    // Extended precision decides these (double-only arithmetic lands in the other band).
    Ok("58.88", "1.6", "23", 3, 23),
    Ok("59.94", "1.8", "18.5", 2, 18.5),
    Ok("84.64", "1.84", "25", 3, 24.999999999999996),
    // The verdict follows the double, not its 15-digit text.
    Ok("64", "1.6", "25", 3, 24.999999999999996),
    Ok("76.8", "1.6", "30", 4, 29.999999999999996),
    Ok("72.25", "1.7", "25", 4, 25),
    Ok("60", "1.6", "23.4375", 3, 23.437499999999996),
    Ok("35.2", "1.20", "24.4444444444445", 3, 24.44444444444445),
    Ok("30.5", "1.65", "11.2029384756658", 1, 11.20293847566575),
    // Centimetres, signs, zero: no error and no warning.
    Ok("70", "175", "0.00228571428571429", 1, 0.002285714285714286),
    Ok("-70", "1.75", "-22.8571428571429", 1, -22.857142857142858),
    Ok("70", "-1.75", "22.8571428571429", 2, 22.857142857142858),
    Ok("0", "1.75", "0", 1),
    Ok("-0", "1.75", "0", 1),
    Ok("70", "1e200", "0", 1),  // the quotient underflows to zero silently
    Ok("70", "1e-153", "7E307", 5),
    Ok("5e-324", "1", "4.94065645841247E-324", 1, 4.9406564584124654e-324),  // subnormal weight
    // The faults, in their order.
    Fails("Edit4", "Edit3", "EConvertError", "'Edit4' is not a valid floating point value"),
    Fails("abc", "0", "EConvertError", "'abc' is not a valid floating point value"),
    Fails("", "1.75", "EConvertError", "'' is not a valid floating point value"),
    Fails("70", "abc", "EConvertError", "'abc' is not a valid floating point value"),
    Fails(" 1,75 ", "1.75", "EConvertError", "' 1,75 ' is not a valid floating point value"),
    Fails("1e309", "abc", "EOverflow", kOverflow),
    Fails("-1e309", "0", "EOverflow", kOverflow),
    Fails("70", "1e309", "EOverflow", kOverflow),
    Fails("1e4933", "1e309", "EConvertError", "'1e4933' is not a valid floating point value"),
    Fails("70", "0", "EZeroDivide", kZeroDivide),
    Fails("0", "0", "EInvalidOp", kInvalidOp),
    Fails("-0", "-.", "EInvalidOp", kInvalidOp),
    Fails("70", "1e-400", "EZeroDivide", kZeroDivide),
    Fails("1e-400", "1e-400", "EInvalidOp", kInvalidOp),
    Fails("70", "1e-200", "EOverflow", kOverflow),  // the square stays non-zero in extended
    Fails("70", "1e-154", "EOverflow", kOverflow),
    Fails("1e308", "0.5", "EOverflow", kOverflow),
};

void ExpectRow(const Row& row) {
  SCOPED_TRACE(std::string(row.weight) + " / " + row.height);
  try {
    const Assessment a = Assess(row.weight, row.height);
    ASSERT_EQ(row.error_kind, nullptr) << "no error; BMI " << a.bmi_text;
    EXPECT_EQ(a.bmi_text, row.bmi_text);
    EXPECT_EQ(a.verdict, kVerdict[row.band]);
    if (row.bmi != 0) {
      EXPECT_EQ(DoubleBits(a.bmi), DoubleBits(row.bmi));
    }
  } catch (const rt::Exception& e) {
    ASSERT_NE(row.error_kind, nullptr) << e.ClassName() << ": " << e.Message();
    EXPECT_STREQ(e.ClassName(), row.error_kind);
    EXPECT_EQ(e.Message(), row.message);
  }
}

TEST(Assessment, every_pair_of_texts_gives_its_bmi_text_and_verdict_or_its_first_fault) {
  DecimalSymbolScope dot('.');
  for (const Row& row : kRows) ExpectRow(row);
}

TEST(Assessment, the_boundaries_extended_precision_decides_differ_in_double_arithmetic) {
  // Guards the rows above: were the square and quotient formed in double, these would move.
  struct Case {
    double weight, height;
    int band_in_double;
  };
  for (const Case c : {Case{58.88, 1.6, 2}, Case{59.94, 1.8, 1}, Case{84.64, 1.84, 4}}) {
    volatile double h = c.height;
    const double double_only = c.weight / (h * h);
    EXPECT_EQ(BandOf(double_only), c.band_in_double) << c.weight;
    EXPECT_NE(BandOf(BodyMassIndex(c.weight, c.height)), c.band_in_double) << c.weight;
  }
}

TEST(Assessment, with_a_comma_symbol_texts_and_result_use_the_comma) {
  DecimalSymbolScope comma(',');
  const Assessment a = Assess("70", "1,75");
  EXPECT_EQ(a.bmi_text, "22,8571428571429");
  EXPECT_EQ(a.verdict, kVerdict[2]);
  try {
    Assess("70", "1.75");
    ADD_FAILURE() << "1.75 accepted under a comma symbol";
  } catch (const rt::EConvertError& e) {
    EXPECT_EQ(e.Message(), NotANumber("1.75"));
  }
}

TEST(Assessment, a_valid_press_after_every_kind_of_error_gives_the_normal_result) {
  DecimalSymbolScope dot('.');
  for (const Row& row : kRows) {
    if (row.error_kind == nullptr) continue;
    SCOPED_TRACE(std::string(row.weight) + " / " + row.height);
    EXPECT_THROW(Assess(row.weight, row.height), rt::Exception);
    ExpectRow(kRows[0]);
    ExpectRow(Fails("0", "0", "EInvalidOp", kInvalidOp));
    ExpectRow(kRows[5]);  // an extended-precision boundary
  }
}

#if (defined(__x86_64__) || defined(__i386__)) && !defined(BMI_SOFT_EXTENDED)

using x87probe::PendingFlags;
std::uint16_t HardwareControlWord() { return x87probe::ControlWord(); }
void SetHardwareControlWord(std::uint16_t cw) { x87probe::SetControlWord(cw); }

class CallerEnvironment : public ::testing::TestWithParam<std::uint16_t> {
 protected:
  void SetUp() override {
    SetHardwareControlWord(GetParam());
    before_ = HardwareControlWord();
  }
  void TearDown() override {
    asm volatile("fnclex");
    SetHardwareControlWord(0x037F);
  }
  void ExpectUntouched(const char* after) {
    EXPECT_EQ(HardwareControlWord(), before_) << "after " << after;
    EXPECT_EQ(PendingFlags(), 0u) << "after " << after;
  }
  std::uint16_t before_ = 0;
  DecimalSymbolScope dot_{'.'};
};

TEST_P(CallerEnvironment, conversions_compute_as_usual_and_leave_it_as_it_was) {
  EXPECT_EQ(BitsOf(TextToNumber("5895.3198493031")),
            (rt::ExtendedBits{0xB83A8F0D26C3B400, 0x3FFF + 12}));
  ExpectUntouched("a conversion");
  EXPECT_THROW(TextToNumber("1e4933"), rt::EConvertError);
  ExpectUntouched("a conversion that overflows");
  EXPECT_THROW(TextToNumber("abc"), rt::EConvertError);
  ExpectUntouched("a text that is no number");
  EXPECT_EQ(NumberToText(rt::Arith::FromDouble(24.44444444444445)), "24.4444444444445");
  ExpectUntouched("formatting");
}

TEST_P(CallerEnvironment, a_failed_assessment_leaves_no_mode_and_no_flag_behind) {
  for (const Row& row : kRows) {
    ExpectRow(row);
    ExpectUntouched(row.weight);
  }
}

// Linux's start-up word, 53- and 24-bit precision, rounding up and toward zero, and the
// Windows start-up word with invalid operation, division by zero and overflow unmasked.
INSTANTIATE_TEST_SUITE_P(ControlWords, CallerEnvironment,
                         ::testing::Values(0x037F, 0x027F, 0x007F, 0x0B7F, 0x0F7F, 0x1332));

// A caller's pending flag must neither survive a conversion nor be taken for one of its own
// faults: an overflow left pending must not make a valid text invalid, whichever way the text
// is converted (on the integers, with the wide accumulator, or by the arithmetic's scaling).
TEST(CallerFlags, a_flag_pending_before_a_conversion_is_cleared_and_not_taken_for_a_fault) {
  const char* const texts[] = {"1.75", "1234567890123456789012345", "1e-4999", "0.5e4931"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    long double x = 1e4000L;
    asm volatile("" : "+m"(x));
    x *= x;  // overflow and inexact
    asm volatile("" : "+m"(x));
    ASSERT_NE(PendingFlags() & 0x08, 0u);
    EXPECT_NO_THROW(TextToNumber(text));
    EXPECT_EQ(PendingFlags(), 0u);
  }
}

#endif

}  // namespace
}  // namespace bmi::test
