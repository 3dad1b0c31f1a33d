// What a conversion or a whole assessment gives on one implementation of the arithmetic, as
// plain data: the result's bits and texts, or the error's kind and message.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "assessment/Assessment.h"
#include "assessment/NumberToText.h"
#include "assessment/TextToNumber.h"
#include "runtime/Exception.h"

namespace softtest {

struct ConversionOutcome {
  std::string error;  // class name and message, empty on success
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;

  bool operator==(const ConversionOutcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ConversionOutcome& o) {
  if (!o.error.empty()) return os << o.error;
  char s[32];
  std::snprintf(s, sizeof s, "%04X:%016llX", o.sign_exponent,
                static_cast<unsigned long long>(o.significand));
  return os << s;
}

template <class A>
ConversionOutcome ConvertText(std::string_view text, char decimal) {
  try {
    const typename A::Value x = bmi::TextToNumberWith<A>(text, decimal);
    return {"", A::Significand(x), A::SignExponent(x)};
  } catch (const rt::Exception& e) {
    return {std::string(e.ClassName()) + ": " + e.Message(), 0, 0};
  }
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

template <class A>
AssessmentOutcome Assess(std::string_view weight, std::string_view height, char decimal) {
  try {
    const bmi::Assessment a = bmi::AssessWith<A>(weight, height, decimal);
    return {"", std::bit_cast<std::uint64_t>(a.bmi), a.bmi_text, std::string(a.verdict)};
  } catch (const rt::Exception& e) {
    AssessmentOutcome failed;
    failed.error = std::string(e.ClassName()) + ": " + e.Message();
    return failed;
  }
}

}  // namespace softtest
