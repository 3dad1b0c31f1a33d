// The documented examples of the conversions and the assessment, computed with the software
// arithmetic: on a CPU without x87 this is what the product runs.
#include <gtest/gtest.h>

#include <bit>

#include "ConversionOutcome.h"
#include "KnownAnswers.h"
#include "assessment/Verdict.h"
#include "runtime/SoftArith.h"

namespace softtest {
namespace {

using rt::SoftArith;

// An accepted row must give the exact bits with no error. A rejected row must give EConvertError
// quoting the text, in the "class: message" form that ConvertText builds.
TEST(SoftKnownAnswers, texts_convert_to_their_documented_values) {
  for (const TextAnswer& row : kTextAnswers) {
    const ConversionOutcome got = ConvertText<SoftArith>(row.text, row.decimal);
    if (row.accepted) {
      EXPECT_EQ(got, (ConversionOutcome{"", row.significand, row.sign_exponent}))
          << "text '" << row.text << "'";
    } else {
      EXPECT_EQ(got.error, std::string("EConvertError: '") + row.text +
                               "' is not a valid floating point value");
    }
  }
}

// The double is widened with FromDouble first, so only the writer is under test.
TEST(SoftKnownAnswers, numbers_are_written_as_documented) {
  for (const NumberAnswer& row : kNumberAnswers) {
    EXPECT_EQ(bmi::NumberToTextWith<SoftArith>(SoftArith::FromDouble(row.value), row.decimal),
              row.text)
        << "value " << row.value;
  }
}

// An error row sets just the error string. The other fields keep their defaults, as Assess returns
// them on failure. Success rows compare the double's bits, so a difference of one unit in the last
// place fails.
TEST(SoftKnownAnswers, assessments_give_the_documented_bmi_verdict_or_error) {
  for (const AssessmentAnswer& row : kAssessmentAnswers) {
    AssessmentOutcome want;
    if (row.error != nullptr) {
      want.error = std::string(row.error) + ": " + row.text;
    } else {
      want = {"", std::bit_cast<std::uint64_t>(row.bmi), row.text,
              std::string(bmi::VerdictText(row.band))};
    }
    EXPECT_EQ(Assess<SoftArith>(row.weight, row.height, '.'), want)
        << "weight '" << row.weight << "', height '" << row.height << "'";
  }
}

}  // namespace
}  // namespace softtest
