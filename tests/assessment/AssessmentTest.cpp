// The assessment from the two texts to the BMI text and the verdict, or to the first fault met;
// what the caller's floating-point unit looks like afterwards; no fault carries over. On each
// arithmetic, and with the process's own.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

#include "assessment/Assessment.h"
#include "assessment/NumberToText.h"
#include "assessment/TextToNumber.h"
#include "assessment/Verdict.h"
#include "runtime/Exception.h"
#include "runtime/ExtendedFormat.h"
#include "runtime/HasX87.h"
#include "tests/support/Arithmetics.h"
#include "tests/support/ConversionOutcome.h"
#include "tests/support/DecimalSymbolScope.h"
#include "tests/support/ExtendedValues.h"
#include "tests/support/KnownAnswers.h"
#if BMI_HAS_X87
#include "runtime/X87Arith.h"
#include "tests/support/X87Probe.h"
#endif

namespace bmi::test {
namespace {

std::string Where(const AssessmentAnswer& row) {
  return std::string(row.weight) + " / " + row.height;
}

template <class A>
AssessmentOutcome AssessedOn(const AssessmentAnswer& row) {
  return AssessOn<A>(row.weight, row.height, '.');
}

// weight ÷ height² in double arithmetic. Where the compiler computes doubles in extended
// precision (FLT_EVAL_METHOD 2: 32-bit x86 without SSE2), each step is rounded to 53 bits by
// the x87 unit's precision setting and stored, as double arithmetic would round it.
double QuotientInDouble(double weight, double height) {
#if FLT_EVAL_METHOD == 2 && BMI_HAS_X87
  const std::uint16_t caller = x87probe::ControlWord();
  x87probe::SetControlWord(0x027F);
#endif
  volatile double h = height;
  volatile double square = h * h;
  volatile double quotient = weight / square;
#if FLT_EVAL_METHOD == 2 && BMI_HAS_X87
  x87probe::SetControlWord(caller);
#endif
  return quotient;
}

template <class A>
class AssessmentOn : public ::testing::Test {};

TYPED_TEST_SUITE(AssessmentOn, Arithmetics, ArithmeticName);

TYPED_TEST(AssessmentOn, every_pair_of_texts_gives_its_bmi_text_and_verdict_or_its_first_fault) {
  for (const AssessmentAnswer& row : kAssessmentAnswers) {
    EXPECT_EQ(AssessedOn<TypeParam>(row), Expected(row)) << Where(row);
  }
}

TYPED_TEST(AssessmentOn, the_boundaries_extended_precision_decides_differ_in_double_arithmetic) {
  // Guards the rows above: were the square and quotient formed in double, these would move.
  struct Case {
    double weight, height;
    int band_in_double;
  };
  for (const Case c : {Case{58.88, 1.6, 2}, Case{59.94, 1.8, 1}, Case{84.64, 1.84, 4}}) {
    const double double_only = QuotientInDouble(c.weight, c.height);
    EXPECT_EQ(BandOf(double_only), c.band_in_double) << c.weight;
    EXPECT_NE(BandOf(BodyMassIndexWith<TypeParam>(c.weight, c.height)), c.band_in_double)
        << c.weight;
  }
}

TYPED_TEST(AssessmentOn, a_valid_press_after_every_kind_of_error_gives_the_normal_result) {
  const AssessmentAnswer& usual = kAssessmentAnswers[0];
  const AssessmentAnswer& extended_boundary = kAssessmentAnswers[5];
  ASSERT_STREQ(extended_boundary.weight, "58.88");
  const AssessmentAnswer invalid = Fails("0", "0", "EInvalidOp", kInvalidOp);
  for (const AssessmentAnswer& row : kAssessmentAnswers) {
    if (row.error_kind == nullptr) continue;
    SCOPED_TRACE(Where(row));
    EXPECT_THROW(AssessWith<TypeParam>(row.weight, row.height, '.'), rt::Exception);
    for (const AssessmentAnswer& next : {usual, invalid, extended_boundary}) {
      EXPECT_EQ(AssessedOn<TypeParam>(next), Expected(next)) << Where(next);
    }
  }
}

// The process's arithmetic with its decimal symbol.
TEST(Assessment, with_a_comma_symbol_texts_and_result_use_the_comma) {
  DecimalSymbolScope comma(',');
  const Assessment a = Assess("70", "1,75");
  EXPECT_EQ(a.bmi_text, "22,8571428571429");
  EXPECT_EQ(a.verdict, kVerdicts[2]);
  try {
    Assess("70", "1.75");
    ADD_FAILURE() << "1.75 accepted under a comma symbol";
  } catch (const rt::EConvertError& e) {
    EXPECT_EQ(e.Message(), NotANumber("1.75"));
  }
}

#if BMI_HAS_X87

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
    EXPECT_EQ(PendingFlags() & ~kCallFlags, 0u) << "after " << after;
  }
  // On 32-bit x86 a double is returned on the x87 stack, and loading a subnormal one there
  // raises the denormal flag after every scope has ended; no other flag may be left.
#if defined(__i386__)
  static constexpr unsigned kCallFlags = 0x02;
#else
  static constexpr unsigned kCallFlags = 0;
#endif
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
  for (const AssessmentAnswer& row : kAssessmentAnswers) {
    EXPECT_EQ(AssessmentOf([&] { return Assess(row.weight, row.height); }), Expected(row))
        << Where(row);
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
