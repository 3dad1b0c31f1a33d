// Scaling by a power of ten, and the rounding to an integer after it, done on the integers of
// the extended format. For values well inside the normal range these are the very roundings the
// extended arithmetic makes (to a 64-bit significand, to nearest, ties to even), so they give
// its bits; they touch no floating-point state, which on x87 is what a conversion would
// otherwise spend most of its time on (reading and clearing the inexact flag).
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/ExtendedArithmetic.h"
#include "runtime/ExtendedFormat.h"

namespace bmi::detail {

// significand × 2^(exponent − 63), the significand's top bit set.
using rt::ext::Magnitude;

// The conversions take the integer path where the compiler has 128-bit integers; elsewhere the
// double-word helpers would be slow enough to lose what the path saves.
#if defined(__SIZEOF_INT128__)
inline constexpr bool kIntegerScaling = true;
using rt::ext::Uint128;
#else
inline constexpr bool kIntegerScaling = false;
#endif

// The scaling's two operations on magnitudes, so that ScaleByPowerOfTenWith applies its own
// steps to them: for |n| < 5120, and while every step stays in the normal range, which the
// callers make sure of.
struct IntegerArith {
  using Value = Magnitude;

  static Value FromBits(std::uint64_t significand, std::uint16_t sign_exponent) {
    return {significand, (sign_exponent & rt::ext::kExponentMask) - rt::ext::kBias};
  }
  // Only for n <= -5120, which no caller passes.
  static Value Zero() { return {0, 0}; }

  static Value Mul(Value a, Value b) {
    using namespace rt::ext;
    return RoundToSignificand(MultiplyNormal(a.significand, a.exponent, b.significand, b.exponent));
  }
  static Value Div(Value a, Value b) {
    using namespace rt::ext;
    return RoundToSignificand(DivideNormal(a.significand, a.exponent, b.significand, b.exponent));
  }
};
static_assert(rt::PowerOfTenArithmetic<IntegerArith>);

// The value rounded to an integer (ties to even), when it lies below 2^64 and at or above 1/2.
inline std::optional<std::uint64_t> RoundToInteger(Magnitude x) {
  if (x.exponent > 63 || x.exponent < -1) return std::nullopt;
  const int shift = 63 - x.exponent;  // the fraction bits, 0 .. 64
  if (shift == 0) return x.significand;
  // Below 2^63 now, so rounding up cannot wrap.
  const std::uint64_t whole = shift == 64 ? 0 : x.significand >> shift;
  return rt::ext::RoundToNearestEven(whole, x.significand << (64 - shift));
}

}  // namespace bmi::detail
