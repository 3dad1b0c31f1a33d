#include "assessment/Assessment.h"

#include "assessment/NumberSettings.h"

namespace bmi {

namespace detail {

void ThrowArithmeticError(unsigned flags) {
  if (flags & rt::kInvalid) throw rt::EInvalidOp("Invalid floating point operation");
  if (flags & rt::kZeroDivide) throw rt::EZeroDivide("Floating point division by zero");
  throw rt::EOverflow("Floating point overflow");
}

}  // namespace detail

double TextToDouble(std::string_view text) {
  return TextToDoubleWith<rt::Arith>(text, DecimalSymbol);
}

double BodyMassIndex(double weight, double height) {
  return BodyMassIndexWith<rt::Arith>(weight, height);
}

std::string BmiText(double bmi) { return DoubleToTextWith<rt::Arith>(bmi, DecimalSymbol); }

Assessment Assess(std::string_view weight_text, std::string_view height_text) {
  return AssessWith<rt::Arith>(weight_text, height_text, DecimalSymbol);
}

}  // namespace bmi
