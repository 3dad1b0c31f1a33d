// The BMI assessment without a window: from the weight and height texts to the BMI text and
// the verdict, or to the first error met. Weight is converted before height; every fault is
// raised at the step that causes it.
#pragma once

#include <string>
#include <string_view>

#include "assessment/NumberToText.h"
#include "assessment/TextToNumber.h"
#include "assessment/Verdict.h"
#include "runtime/Exception.h"
#include "runtime/Extended.h"
#include "runtime/FpuFlags.h"

namespace bmi {

// TextToNumber, then rounded to a double: EConvertError, or EOverflow when the value rounds
// beyond the double range. Underflow to a subnormal or zero is silent.
template <class A>
double TextToDoubleWith(std::string_view text, char decimal) {
  const typename A::Value x = TextToNumberWith<A>(text, decimal);
  typename A::Scope scope;
  const double d = A::ToDouble(x);
  const unsigned flags = A::Flags();
  scope.Found(flags);
  if (flags & rt::kOverflow) throw rt::EOverflow("Floating point overflow");
  return d;
}

// weight ÷ height², both steps in extended precision, rounded once to a double. A zero square
// raises EZeroDivide (or EInvalidOp when the weight is zero too); a quotient beyond the double
// range raises EOverflow.
template <class A>
double BodyMassIndexWith(double weight, double height) {
  typename A::Scope scope;
  const typename A::Value h = A::FromDouble(height);
  const typename A::Value quotient = A::Div(A::FromDouble(weight), A::Mul(h, h));
  const unsigned flags = A::Flags();
  if (flags & rt::kInvalid) throw rt::EInvalidOp("Invalid floating point operation");
  if (flags & rt::kZeroDivide) throw rt::EZeroDivide("Floating point division by zero");
  const double bmi = A::ToDouble(quotient);
  const unsigned after = A::Flags();
  scope.Found(after);
  if (after & rt::kOverflow) throw rt::EOverflow("Floating point overflow");
  return bmi;
}

struct Assessment {
  double bmi;
  std::string bmi_text;
  std::string_view verdict;
};

template <class A>
Assessment AssessWith(std::string_view weight_text, std::string_view height_text, char decimal) {
  const double weight = TextToDoubleWith<A>(weight_text, decimal);
  const double height = TextToDoubleWith<A>(height_text, decimal);
  const double bmi = BodyMassIndexWith<A>(weight, height);
  return {bmi, DoubleToTextWith<A>(bmi, decimal), VerdictText(BandOf(bmi))};
}

// With the process's DecimalSymbol and arithmetic.
double TextToDouble(std::string_view text);
double BodyMassIndex(double weight, double height);
std::string BmiText(double bmi);
Assessment Assess(std::string_view weight_text, std::string_view height_text);

}  // namespace bmi
