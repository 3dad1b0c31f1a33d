// What a conversion or a whole assessment gives on one arithmetic, as plain data: the result's
// bits and texts, or the error's kind and message. Two arithmetics' outcomes, or an outcome and
// a known answer, compare as a whole and print what differs.
#pragma once

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "assessment/Assessment.h"
#include "assessment/TextToNumber.h"
#include "runtime/Exception.h"
#include "runtime/ExtendedFormat.h"
#include "tests/support/ErrorText.h"
#include "tests/support/ExtendedValues.h"
#include "tests/support/KnownAnswers.h"

namespace bmi::test {

struct ConversionOutcome {
  std::string error;  // class name and message, empty on success
  rt::ExtendedBits value{};

  bool operator==(const ConversionOutcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ConversionOutcome& o) {
  if (!o.error.empty()) return os << o.error;
  return os << Hex(o.value);
}

template <class A>
ConversionOutcome ConvertOn(std::string_view text, char decimal) {
  try {
    return {"", FieldsOf<A>(TextToNumberWith<A>(text, decimal))};
  } catch (const rt::Exception& e) {
    return {ErrorText(e), {}};
  }
}

inline ConversionOutcome Expected(const TextAnswer& row) {
  if (row.value) return {"", *row.value};
  return {"EConvertError: " + NotANumber(row.text), {}};
}

struct AssessmentOutcome {
  std::string error;  // class name and message, empty on success
  std::uint64_t bmi_bits = 0;
  std::string bmi_text;
  std::string verdict;

  bool operator==(const AssessmentOutcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const AssessmentOutcome& o) {
  if (!o.error.empty()) return os << o.error;
  return os << o.bmi_text << " (" << std::bit_cast<double>(o.bmi_bits) << ") " << o.verdict;
}

// The outcome of run(), an assessment with whichever arithmetic and decimal symbol it uses.
template <class Run>
AssessmentOutcome AssessmentOf(Run run) {
  try {
    const Assessment a = run();
    return {"", std::bit_cast<std::uint64_t>(a.bmi), a.bmi_text, std::string(a.verdict)};
  } catch (const rt::Exception& e) {
    AssessmentOutcome failed;
    failed.error = ErrorText(e);
    return failed;
  }
}

template <class A>
AssessmentOutcome AssessOn(std::string_view weight, std::string_view height, char decimal) {
  return AssessmentOf([&] { return AssessWith<A>(weight, height, decimal); });
}

inline AssessmentOutcome Expected(const AssessmentAnswer& row) {
  AssessmentOutcome want;
  if (row.error_kind != nullptr) {
    want.error = std::string(row.error_kind) + ": " + row.message;
  } else {
    want = {"", std::bit_cast<std::uint64_t>(row.bmi), row.bmi_text, kVerdicts[row.band]};
  }
  return want;
}

}  // namespace bmi::test
