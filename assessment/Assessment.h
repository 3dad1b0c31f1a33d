// The BMI assessment without a window: from the weight and height texts to the BMI text and
// the verdict, or to the first error met. Weight is converted before height; every fault is
// raised at the step that causes it. The templates' bodies are in AssessmentWith.h,
// instantiated for both arithmetics in AssessmentWith.cpp, which defines the functions for the
// process's arithmetic too.
#pragma once

#include <string>
#include <string_view>

#include "assessment/NumberToText.h"
#include "assessment/TextToNumber.h"
#include "assessment/Verdict.h"
#include "runtime/Arithmetics.h"
#include "runtime/Exception.h"
#include "runtime/Extended.h"
#include "runtime/FpuFlags.h"

namespace bmi {

// TextToNumber, then rounded to a double: EConvertError, or EOverflow when the value rounds
// beyond the double range. Underflow to a subnormal or zero is silent.
template <rt::ExtendedArithmetic A>
double TextToDoubleWith(std::string_view text, char decimal);

// weight ÷ height², both steps in extended precision, rounded once to a double. A zero square
// raises EZeroDivide (or EInvalidOp when the weight is zero too); a quotient beyond the double
// range raises EOverflow.
template <rt::ExtendedArithmetic A>
double BodyMassIndexWith(double weight, double height);

struct Assessment {
  double bmi;
  std::string bmi_text;
  std::string_view verdict;
};

template <rt::ExtendedArithmetic A>
Assessment AssessWith(std::string_view weight_text, std::string_view height_text, char decimal);

#define BMI_DECLARE(A)                                                \
  extern template double TextToDoubleWith<A>(std::string_view, char); \
  extern template double BodyMassIndexWith<A>(double, double);        \
  extern template Assessment AssessWith<A>(std::string_view, std::string_view, char);
BMI_FOR_EACH_ARITHMETIC(BMI_DECLARE)
#undef BMI_DECLARE

// With the process's DecimalSymbol and arithmetic.
double TextToDouble(std::string_view text);
double BodyMassIndex(double weight, double height);
std::string BmiText(double bmi);
Assessment Assess(std::string_view weight_text, std::string_view height_text);

}  // namespace bmi
