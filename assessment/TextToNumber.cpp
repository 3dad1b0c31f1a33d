// The conversion of a text once read: scaled on the integers where that cannot fault, by the
// arithmetic otherwise; and, written once for both, what its value becomes, an extended value or
// a double.
#include "assessment/TextToNumber.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "assessment/ArithmeticError.h"
#include "assessment/DecimalText.h"
#include "assessment/IntegerScaling.h"
#include "assessment/NumberSettings.h"
#include "assessment/ScaleByPowerOfTen.h"
#include "runtime/ExtendedArithmetic.h"
#include "runtime/ExtendedFormat.h"
#include "runtime/FpuFlags.h"

namespace bmi {

namespace {

using detail::IntegerArith;
using detail::kIntegerScaling;
using detail::Magnitude;

// An integer below 2^63 scaled by at most 10^±4900 stays within the normal extended range at
// every step: none can overflow, underflow or be invalid, and the scaling on the integers gives
// the arithmetic's bits.
inline constexpr std::int64_t kFaultFreeScale = 4900;

// The power of ten the mantissa is scaled by.
inline std::int64_t ScaleOf(const DecimalText& t) { return t.exponent - t.fraction_digits; }

// The magnitude of the usual text, scaled on the integers: when every mantissa digit is held
// and the scale is fault-free. Zero for a zero mantissa. Flattened into its callers: out of
// line, the scaling's call and its result through memory cost the short texts half their time.
[[gnu::always_inline, gnu::flatten]] inline std::optional<Magnitude> ScaledOnIntegers(
    const DecimalText& t) {
  if constexpr (kIntegerScaling) {
    const std::int64_t n = ScaleOf(t);
    if (t.wide_digits.empty() && n >= -kFaultFreeScale && n <= kFaultFreeScale) {
      if (t.mantissa == 0) return Magnitude{0, 0};
      const int lead = __builtin_clzll(t.mantissa);
      return ScaleByPowerOfTenWith<IntegerArith>({t.mantissa << lead, 63 - lead},
                                                 static_cast<std::int32_t>(n));
    }
  }
  return std::nullopt;
}

// The mantissa with its digits past 2^63 folded in one at a time, with 64-bit rounding. From
// above 9 × 10^17, 4915 more folds pass the extended maximum (about 1.19 × 10^4932): after 5000
// the accumulator is an infinity with the overflow flag set, and further folds change nothing.
// They are skipped, since the x87 unit is slow with infinities (a megabyte of digits took a
// quarter of a second). Out of line: only texts of 19 digits or more get here.
template <rt::ExtendedArithmetic A>
[[gnu::noinline]] typename A::Value WideMantissa(const DecimalText& t) {
  typename A::Value acc = A::FromInt64(static_cast<std::int64_t>(t.mantissa));
  int folds = 0;
  for (const char c : t.wide_digits) {
    const unsigned digit = static_cast<unsigned>(c - '0');
    if (digit >= 10) continue;  // the decimal symbol
    if (folds == 5000) break;
    ++folds;
    acc = A::Add(A::Mul(acc, A::FromInt64(10)), A::FromInt64(digit));
  }
  return acc;
}

// The value of a magnitude from ScaledOnIntegers, with the text's sign.
template <rt::ExtendedArithmetic A>
typename A::Value ValueOfMagnitude(bool negative, Magnitude x) {
  const typename A::Value value =
      x.significand == 0
          ? A::Zero()
          : A::FromBits(x.significand, static_cast<std::uint16_t>(x.exponent + rt::ext::kBias));
  return negative ? A::Negate(value) : value;
}

// The value of a text that ScaledOnIntegers leaves alone, with its sign; raises EConvertError
// (quoting text) when it lies beyond the extended range. The scope is the conversion's: its
// caller's pending flag is cleared here, just before the first operation. Inline in each
// conversion, as its error then unwinds one frame fewer.
template <rt::ExtendedArithmetic A>
[[gnu::always_inline]] inline typename A::Value ScaleWithArithmetic(const DecimalText& t,
                                                                    typename A::Scope& scope,
                                                                    std::string_view text) {
  scope.ClearPending();
  const typename A::Value acc = t.wide_digits.empty()
                                    ? A::FromInt64(static_cast<std::int64_t>(t.mantissa))
                                    : WideMantissa<A>(t);
  std::int64_t n = ScaleOf(t);
  if (n < std::numeric_limits<std::int32_t>::min()) n = std::numeric_limits<std::int32_t>::min();
  const typename A::Value value = ScaleByPowerOfTenWith<A>(acc, static_cast<std::int32_t>(n));
  if (scope.ReadFlags() & (rt::kInvalid | rt::kOverflow)) ThrowNotANumber(text);
  return t.negative ? A::Negate(value) : value;
}

// What the conversion makes of its value: the extended value as it is.
template <rt::ExtendedArithmetic A>
struct AsExtended {
  using Result = typename A::Value;
  // The magnitude the integers scaled: its value takes no operation.
  static std::optional<Result> FromMagnitude(bool negative, Magnitude x) {
    return ValueOfMagnitude<A>(negative, x);
  }
  // Its flags are read already: invalid or overflow would have made the text no number.
  static Result FromValue(typename A::Value x, typename A::Scope&) { return x; }
};

// Or the value rounded to a double, with the error its flags call for.
template <rt::ExtendedArithmetic A>
struct AsDouble {
  using Result = double;
  // Rounded on the integers too where no fault is possible; otherwise by the arithmetic.
  static std::optional<Result> FromMagnitude(bool negative, Magnitude x) {
    if (x.significand == 0) return negative ? -0.0 : 0.0;
    return rt::ext::FaultFreeToDouble(negative, x);
  }
  static Result FromValue(typename A::Value x, typename A::Scope& scope) {
    const double d = A::ToDouble(x);
    RaiseArithmeticError(scope.ReadFlags());
    return d;
  }
};

// The conversion, for either result. Most texts need no floating-point operation at all, so a
// caller's pending flag is cleared only before the first one, or at the end.
template <rt::ExtendedArithmetic A, template <class> class As>
[[gnu::always_inline]] inline typename As<A>::Result Convert(std::string_view text, char decimal) {
  typename A::Scope scope(A::Scope::kDeferClearing);
  const DecimalText t = ReadDecimalText(text, decimal);
  typename A::Value x;
  if (const std::optional<Magnitude> m = ScaledOnIntegers(t)) {
    scope.NothingRaised();
    if (const std::optional<typename As<A>::Result> r = As<A>::FromMagnitude(t.negative, *m)) {
      return *r;
    }
    scope.ClearPending();
    x = ValueOfMagnitude<A>(t.negative, *m);
  } else {
    x = ScaleWithArithmetic<A>(t, scope, text);
  }
  return As<A>::FromValue(x, scope);
}

}  // namespace

template <rt::ExtendedArithmetic A>
typename A::Value TextToNumberWith(std::string_view text, char decimal) {
  return Convert<A, AsExtended>(text, decimal);
}

template <rt::ExtendedArithmetic A>
double TextToDoubleWith(std::string_view text, char decimal) {
  return Convert<A, AsDouble>(text, decimal);
}

#define BMI_INSTANTIATE(A)                                       \
  template A::Value TextToNumberWith<A>(std::string_view, char); \
  template double TextToDoubleWith<A>(std::string_view, char);
BMI_FOR_EACH_ARITHMETIC(BMI_INSTANTIATE)
#undef BMI_INSTANTIATE

rt::Extended TextToNumber(std::string_view text) {
  return TextToNumberWith<rt::Arith>(text, DecimalSymbol);
}

double TextToDouble(std::string_view text) {
  return TextToDoubleWith<rt::Arith>(text, DecimalSymbol);
}

}  // namespace bmi
