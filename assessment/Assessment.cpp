// The assessment's arithmetic and its composition, instantiated for both arithmetics; the
// functions for the process's arithmetic beside them, where the bodies inline: called through
// the instantiations, each error had a frame more to unwind.
#include "assessment/Assessment.h"

#include <cmath>
#include <optional>

#include "assessment/ArithmeticError.h"
#include "assessment/IntegerScaling.h"
#include "assessment/NumberSettings.h"
#include "assessment/NumberToText.h"
#include "assessment/TextToNumber.h"
#include "assessment/Verdict.h"
#include "runtime/ExtendedArithmetic.h"
#include "runtime/ExtendedFormat.h"

namespace bmi {

namespace {

// The quotient on the arithmetic itself, where every fault is possible. Out of line, so that an
// error unwinds this small frame and not the whole step's.
template <rt::ExtendedArithmetic A>
[[gnu::noinline]] double BodyMassIndexOnArithmetic(double weight, double height) {
  typename A::Scope scope;
  const typename A::Value h = A::FromDouble(height);
  const typename A::Value quotient = A::Div(A::FromDouble(weight), A::Mul(h, h));
  RaiseArithmeticError(scope.ReadFlags());
  const double bmi = A::ToDouble(quotient);
  RaiseArithmeticError(scope.ReadFlags());
  return bmi;
}

}  // namespace

template <rt::ExtendedArithmetic A>
double BodyMassIndexWith(double weight, double height) {
  // Two normal doubles make a normal square and a normal quotient in the extended range, so
  // the only fault left is in the rounding to a double; where that is fault-free too, the
  // integers give the arithmetic's bits.
  if (detail::kIntegerScaling && rt::ext::IsNormalDouble(weight) &&
      rt::ext::IsNormalDouble(height)) {
    using namespace rt::ext;
    const Magnitude h = MagnitudeOfNormalDouble(height);
    const Magnitude w = MagnitudeOfNormalDouble(weight);
    const Magnitude square =
        RoundToSignificand(MultiplyNormal(h.significand, h.exponent, h.significand, h.exponent));
    const Magnitude quotient = RoundToSignificand(
        DivideNormal(w.significand, w.exponent, square.significand, square.exponent));
    if (const std::optional<double> bmi = FaultFreeToDouble(std::signbit(weight), quotient)) {
      typename A::Scope scope(A::Scope::kDeferClearing);
      scope.NothingRaised();
      return *bmi;
    }
  }
  return BodyMassIndexOnArithmetic<A>(weight, height);
}

template <rt::ExtendedArithmetic A>
double ComputeBmiWith(std::string_view weight_text, std::string_view height_text, char decimal) {
  const double weight = TextToDoubleWith<A>(weight_text, decimal);
  const double height = TextToDoubleWith<A>(height_text, decimal);
  return BodyMassIndexWith<A>(weight, height);
}

template <rt::ExtendedArithmetic A>
Assessment AssessmentOfWith(double bmi, char decimal) {
  return {bmi, DoubleToTextWith<A>(bmi, decimal), VerdictText(BandOf(bmi))};
}

template <rt::ExtendedArithmetic A>
Assessment AssessWith(std::string_view weight_text, std::string_view height_text, char decimal) {
  return AssessmentOfWith<A>(ComputeBmiWith<A>(weight_text, height_text, decimal), decimal);
}

#define BMI_INSTANTIATE(A)                                                     \
  template double BodyMassIndexWith<A>(double, double);                        \
  template double ComputeBmiWith<A>(std::string_view, std::string_view, char); \
  template Assessment AssessmentOfWith<A>(double, char);                       \
  template Assessment AssessWith<A>(std::string_view, std::string_view, char);
BMI_FOR_EACH_ARITHMETIC(BMI_INSTANTIATE)
#undef BMI_INSTANTIATE

double ComputeBmi(std::string_view weight_text, std::string_view height_text) {
  return ComputeBmiWith<rt::Arith>(weight_text, height_text, DecimalSymbol);
}

Assessment AssessmentOf(double bmi) { return AssessmentOfWith<rt::Arith>(bmi, DecimalSymbol); }

Assessment Assess(std::string_view weight_text, std::string_view height_text) {
  return AssessmentOf(ComputeBmi(weight_text, height_text));
}

}  // namespace bmi
