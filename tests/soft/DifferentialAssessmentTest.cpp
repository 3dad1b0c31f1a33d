// The software arithmetic against the x87 unit through the conversions and whole assessments:
// the documented examples, random texts, random values to write, and random weights and
// heights, each giving the same bits, texts, verdicts and errors on both.
#include <gtest/gtest.h>

#include <string>

#include "ConversionOutcome.h"
#include "KnownAnswers.h"
#include "OperandGenerator.h"
#include "SweepSize.h"
#include "assessment/NumberToText.h"
#include "runtime/SoftArith.h"
#include "runtime/X87Arith.h"
#include "tests/support/TextGenerator.h"

namespace softtest {
namespace {

using bmi::test::TextGenerator;
using rt::SoftArith;
using rt::X87Arith;

class DifferentialAssessmentTest : public ::testing::Test {
 protected:
  void SetUp() override { X87Arith::Reset(); }
  void TearDown() override { X87Arith::Reset(); }
};

TEST_F(DifferentialAssessmentTest, documented_texts_convert_alike) {
  for (const TextAnswer& row : kTextAnswers) {
    EXPECT_EQ(ConvertText<SoftArith>(row.text, row.decimal),
              ConvertText<X87Arith>(row.text, row.decimal))
        << "text '" << row.text << "'";
  }
}

TEST_F(DifferentialAssessmentTest, documented_numbers_are_written_alike) {
  for (const NumberAnswer& row : kNumberAnswers) {
    EXPECT_EQ(bmi::NumberToTextWith<SoftArith>(SoftArith::FromDouble(row.value), row.decimal),
              bmi::NumberToTextWith<X87Arith>(X87Arith::FromDouble(row.value), row.decimal))
        << "value " << row.value;
  }
}

TEST_F(DifferentialAssessmentTest, documented_assessments_come_out_alike) {
  for (const AssessmentAnswer& row : kAssessmentAnswers) {
    EXPECT_EQ(Assess<SoftArith>(row.weight, row.height, '.'),
              Assess<X87Arith>(row.weight, row.height, '.'))
        << "weight '" << row.weight << "', height '" << row.height << "'";
  }
}

// Thousands of digits, folded one by one, run the accumulator to the top of the extended range
// (where it overflows and the text is refused) and the scaling to the bottom.
TEST_F(DifferentialAssessmentTest, mantissas_at_the_edges_of_the_range_convert_alike) {
  for (int digits = 4928; digits <= 4936; ++digits) {
    for (const char lead : {'1', '9'}) {
      const std::string whole = lead + std::string(static_cast<std::size_t>(digits) - 1, '7');
      const std::string tiny = "0." + std::string(static_cast<std::size_t>(digits), '0') + lead;
      for (const std::string& text : {whole, tiny, whole + "e-9", tiny + "e-20"}) {
        EXPECT_EQ(ConvertText<SoftArith>(text, '.'), ConvertText<X87Arith>(text, '.'))
            << text.size() << " characters, starting " << text.substr(0, 12);
      }
    }
  }
}

TEST_F(DifferentialAssessmentTest, random_texts_convert_to_the_same_bits_or_error) {
  TextGenerator gen(11);
  int mismatches = 0;
  for (long i = 0; i < kRandomTexts && mismatches < kReportedMismatches; ++i) {
    const char decimal = i % 8 == 0 ? ',' : '.';
    const std::string text = gen.Any(decimal);
    const ConversionOutcome soft = ConvertText<SoftArith>(text, decimal);
    const ConversionOutcome x87 = ConvertText<X87Arith>(text, decimal);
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
  for (long i = 0; i < kRandomTexts && mismatches < kReportedMismatches; ++i) {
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
  for (long i = 0; i < kRandomAssessments && mismatches < kReportedMismatches; ++i) {
    // Mostly plausible people; now and then anything at all on either side.
    const std::string weight = i % 16 == 0 ? gen.Any('.') : gen.Plausible(3, '.');
    const std::string height = i % 16 == 1 ? gen.Any('.') : gen.Plausible(1, '.');
    const AssessmentOutcome soft = Assess<SoftArith>(weight, height, '.');
    const AssessmentOutcome x87 = Assess<X87Arith>(weight, height, '.');
    if (!(soft == x87)) {
      ++mismatches;
      ADD_FAILURE() << "weight '" << weight << "', height '" << height << "': x87 " << x87
                    << ", software " << soft;
    }
  }
}

}  // namespace
}  // namespace softtest
