// The bodies of the assessment's steps. Included where they are instantiated and where a caller
// wants them inline.
#pragma once

#include <cmath>
#include <optional>
#include <string_view>

#include "assessment/Assessment.h"
#include "assessment/DecimalText.h"
#include "assessment/NumberToTextWith.h"
#include "assessment/TextToNumberWith.h"
#include "assessment/Verdict.h"
#include "runtime/ExtendedArithmetic.h"
#include "runtime/ExtendedFormat.h"
#include "runtime/FpuFlags.h"

namespace bmi {

namespace detail {

// The error a step's flags call for, for both steps of the assessment alike: an invalid
// operation before a division by zero before an overflow. Underflow, a denormal operand and an
// inexact result are silent. Out of line: one copy of the throws, not one at every check,
// keeps the tables that an error's unwinding searches short.
[[noreturn]] void ThrowArithmeticError(unsigned flags);
inline void RaiseArithmeticError(unsigned flags) {
  if (flags & (rt::kInvalid | rt::kZeroDivide | rt::kOverflow)) ThrowArithmeticError(flags);
}

}  // namespace detail

template <rt::ExtendedArithmetic A>
double TextToDoubleWith(std::string_view text, char decimal) {
  typename A::Scope scope(A::Scope::kDeferClearing);
  const DecimalText t = ReadDecimalText(text, decimal);
  typename A::Value x;
  // The usual text is scaled and rounded on the integers, with no fault possible.
  if (const std::optional<detail::Magnitude> m = detail::ScaledOnIntegers(t)) {
    scope.NothingRaised();
    if (m->significand == 0) return t.negative ? -0.0 : 0.0;
    if (const std::optional<double> d = rt::ext::FaultFreeToDouble(t.negative, *m)) return *d;
    scope.ClearPending();
    x = detail::FromMagnitude<A>(t.negative, *m);
  } else {
    // Its flags are read already: invalid or overflow would have made the text no number.
    x = detail::ScaleWithArithmetic<A>(t, scope, text);
  }
  const double d = A::ToDouble(x);
  detail::RaiseArithmeticError(scope.ReadFlags());
  return d;
}

namespace detail {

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

}  // namespace detail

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
  return detail::BodyMassIndexOnArithmetic<A>(weight, height);
}

template <rt::ExtendedArithmetic A>
Assessment AssessWith(std::string_view weight_text, std::string_view height_text, char decimal) {
  const double weight = TextToDoubleWith<A>(weight_text, decimal);
  const double height = TextToDoubleWith<A>(height_text, decimal);
  const double bmi = BodyMassIndexWith<A>(weight, height);
  return {bmi, DoubleToTextWith<A>(bmi, decimal), VerdictText(BandOf(bmi))};
}

}  // namespace bmi
