// Scaling by a power of ten, and the rounding to an integer after it, done on the integers of
// the extended format. For values well inside the normal range these are the very roundings the
// extended arithmetic makes (to a 64-bit significand, to nearest, ties to even), so they give
// its bits; they touch no floating-point state, which on x87 is what a conversion would
// otherwise spend most of its time on (reading and clearing the inexact flag).
#pragma once

#include <cstdint>
#include <optional>

#include "assessment/ScaleByPowerOfTen.h"

namespace bmi::detail {

// significand × 2^(exponent − 63), the significand's top bit set.
struct Magnitude {
  std::uint64_t significand;
  int exponent;
};

#if defined(__SIZEOF_INT128__)
inline constexpr bool kIntegerScaling = true;
__extension__ typedef unsigned __int128 Uint128;  // a GCC and Clang extension

// Rounds significand + fraction / 2^64 to 64 bits, ties to even.
constexpr Magnitude RoundToSignificand(std::uint64_t significand, std::uint64_t fraction,
                                       int exponent) {
  constexpr std::uint64_t kHalf = 0x8000000000000000;
  if (fraction > kHalf || (fraction == kHalf && (significand & 1) != 0)) {
    if (++significand == 0) return {kHalf, exponent + 1};
  }
  return {significand, exponent};
}

// The scaling's two operations on magnitudes, so that ScaleByPowerOfTenWith applies its own
// steps to them: for |n| < 5120, and while every step stays in the normal range, which the
// callers make sure of.
struct IntegerArith {
  using Value = Magnitude;

  static Value FromBits(std::uint64_t significand, std::uint16_t sign_exponent) {
    return {significand, (sign_exponent & 0x7FFF) - 16383};
  }
  // Only for n <= -5120, which no caller passes.
  static Value Zero() { return {0, 0}; }

  static Value Mul(Value a, Value b) {
    Uint128 p = static_cast<Uint128>(a.significand) * b.significand;
    int exponent = a.exponent + b.exponent + 1;
    if ((p >> 127) == 0) {
      p <<= 1;
      --exponent;
    }
    return RoundToSignificand(static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p),
                              exponent);
  }

  static Value Div(Value a, Value b) {
    // a.significand × 2^63 or × 2^64 over b.significand: a quotient of exactly 64 bits.
    Uint128 n = static_cast<Uint128>(a.significand) << 64;
    int exponent = a.exponent - b.exponent - 1;
    if (a.significand >= b.significand) {
      n >>= 1;
      ++exponent;
    }
    std::uint64_t q, r;
#if defined(__x86_64__)
    // One divq: the compiler would call the general 128-bit division.
    asm("divq %4"
        : "=a"(q), "=d"(r)
        : "a"(static_cast<std::uint64_t>(n)), "d"(static_cast<std::uint64_t>(n >> 64)),
          "rm"(b.significand));
#else
    q = static_cast<std::uint64_t>(n / b.significand);
    r = static_cast<std::uint64_t>(n % b.significand);
#endif
    // Only where the remainder lies against half the divisor matters to the rounding: stand-ins
    // for a fraction below, at and above one half.
    const std::uint64_t rest = b.significand - r;
    const std::uint64_t fraction = r == 0      ? 0
                                   : r < rest  ? 1
                                   : r == rest ? 0x8000000000000000
                                               : ~std::uint64_t{0};
    return RoundToSignificand(q, fraction, exponent);
  }
};

// The value rounded to an integer (ties to even), when it lies below 2^64 and at or above 1/2.
inline std::optional<std::uint64_t> RoundToInteger(Magnitude x) {
  if (x.exponent > 63 || x.exponent < -1) return std::nullopt;
  const int shift = 63 - x.exponent;  // the fraction bits, 0 .. 64
  if (shift == 0) return x.significand;
  // Below 2^63 now, so rounding up cannot wrap.
  const std::uint64_t whole = shift == 64 ? 0 : x.significand >> shift;
  const std::uint64_t fraction = x.significand << (64 - shift);
  constexpr std::uint64_t kHalf = 0x8000000000000000;
  return whole + (fraction > kHalf || (fraction == kHalf && (whole & 1) != 0));
}

#else
inline constexpr bool kIntegerScaling = false;
#endif

}  // namespace bmi::detail
