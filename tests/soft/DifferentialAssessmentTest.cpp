// The software arithmetic against the x87 unit through the conversions and whole assessments:
// mantissas at the edges of the range, random texts, random values to write, and random weights
// and heights, each giving the same bits, texts, verdicts and errors on both. The known answers
// run on both arithmetics in the assessment's own tests.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "OperandGenerator.h"
#include "assessment/NumberToText.h"
#include "runtime/SoftArith.h"
#include "runtime/X87Arith.h"
#include "tests/support/ConversionOutcome.h"
#include "tests/support/SweepSize.h"
#include "tests/support/TextGenerator.h"

namespace softtest {
namespace {

using bmi::test::AssessmentOutcome;
using bmi::test::AssessOn;
using bmi::test::ConversionOutcome;
using bmi::test::ConvertOn;
using bmi::test::kReportedMismatches;
using bmi::test::TextGenerator;
using rt::SoftArith;
using rt::X87Arith;

// A tenth of the sweep's cases for the texts, the values and the assessments each.
long long RandomTexts() {
  static const long long n = bmi::test::SweepCases() / 10;
  return n;
}
long long RandomAssessments() {
  static const long long n = bmi::test::SweepCases() / 10;
  return n;
}

class DifferentialAssessmentTest : public ::testing::Test {
 protected:
  void SetUp() override { X87Arith::Reset(); }
  void TearDown() override { X87Arith::Reset(); }
};

// Thousands of digits, folded one by one, run the accumulator to the top of the extended range
// (where it overflows and the text is refused) and the scaling to the bottom.
TEST_F(DifferentialAssessmentTest, mantissas_at_the_edges_of_the_range_convert_alike) {
  for (int digits = 4928; digits <= 4936; ++digits) {
    for (const char lead : {'1', '9'}) {
      const std::string whole = lead + std::string(static_cast<std::size_t>(digits) - 1, '7');
      const std::string tiny = "0." + std::string(static_cast<std::size_t>(digits), '0') + lead;
      for (const std::string& text : {whole, tiny, whole + "e-9", tiny + "e-20"}) {
        EXPECT_EQ(ConvertOn<SoftArith>(text, '.'), ConvertOn<X87Arith>(text, '.'))
            << text.size() << " characters, starting " << text.substr(0, 12);
      }
    }
  }
}

TEST_F(DifferentialAssessmentTest, random_texts_convert_to_the_same_bits_or_error) {
  TextGenerator gen(11);
  int mismatches = 0;
  for (long long i = 0; i < RandomTexts() && mismatches < kReportedMismatches; ++i) {
    const char decimal = i % 8 == 0 ? ',' : '.';
    const std::string text = gen.Any(decimal);
    const ConversionOutcome soft = ConvertOn<SoftArith>(text, decimal);
    const ConversionOutcome x87 = ConvertOn<X87Arith>(text, decimal);
    if (!(soft == x87)) {
      ++mismatches;
      ADD_FAILURE() << "text '" << text << "': x87 " << x87 << ", software " << soft;
    }
  }
}

// Doubles widened, as the product writes them, and any extended value, as the conversion can.
TEST_F(DifferentialAssessmentTest, random_values_are_written_alike) {
  OperandGenerator gen(12);
  int mismatches = 0;
  for (long long i = 0; i < RandomTexts() && mismatches < kReportedMismatches; ++i) {
    rt::ExtendedBits x = gen.Any();
    if (i % 2 == 0) {
      const double d = std::bit_cast<double>(gen.DoubleBits());
      const X87Arith::Value wide = X87Arith::FromDouble(d);
      x = {X87Arith::Significand(wide), X87Arith::SignExponent(wide)};
    }
    const char decimal = i % 8 == 0 ? ',' : '.';
    const std::string soft = bmi::NumberToTextWith<SoftArith>(
        SoftArith::FromBits(x.significand, x.sign_exponent), decimal);
    const std::string x87 = bmi::NumberToTextWith<X87Arith>(
        X87Arith::FromBits(x.significand, x.sign_exponent), decimal);
    if (soft != x87) {
      ++mismatches;
      ADD_FAILURE() << "value " << Hex(x) << ": x87 " << x87 << ", software " << soft;
    }
  }
}

TEST_F(DifferentialAssessmentTest, random_assessments_come_out_alike) {
  TextGenerator gen(13);
  int mismatches = 0;
  for (long long i = 0; i < RandomAssessments() && mismatches < kReportedMismatches; ++i) {
    // Mostly plausible people; now and then anything at all on either side.
    const std::string weight = i % 16 == 0 ? gen.Any('.') : gen.Plausible(3, '.');
    const std::string height = i % 16 == 1 ? gen.Any('.') : gen.Plausible(1, '.');
    const AssessmentOutcome soft = AssessOn<SoftArith>(weight, height, '.');
    const AssessmentOutcome x87 = AssessOn<X87Arith>(weight, height, '.');
    if (!(soft == x87)) {
      ++mismatches;
      ADD_FAILURE() << "weight '" << weight << "', height '" << height << "': x87 " << x87
                    << ", software " << soft;
    }
  }
}

}  // namespace
}  // namespace softtest
