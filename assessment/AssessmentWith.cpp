// The templates instantiated for both arithmetics, so that callers see only their declarations;
// and the functions for the process's arithmetic beside them, where the bodies inline: called
// through the instantiations, each error had a frame more to unwind.
#include "assessment/AssessmentWith.h"

#include "assessment/NumberSettings.h"
#include "runtime/Exception.h"

namespace bmi {

namespace detail {

void ThrowArithmeticError(unsigned flags) {
  if (flags & rt::kInvalid) throw rt::EInvalidOp("Invalid floating point operation");
  if (flags & rt::kZeroDivide) throw rt::EZeroDivide("Floating point division by zero");
  throw rt::EOverflow("Floating point overflow");
}

}  // namespace detail

#define BMI_INSTANTIATE(A)                                     \
  template double TextToDoubleWith<A>(std::string_view, char); \
  template double BodyMassIndexWith<A>(double, double);        \
  template Assessment AssessWith<A>(std::string_view, std::string_view, char);
BMI_FOR_EACH_ARITHMETIC(BMI_INSTANTIATE)
#undef BMI_INSTANTIATE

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
