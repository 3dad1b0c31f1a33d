// The 80-bit extended format on integers: its fields, its constants, the double-word helpers,
// the one rounding of a significand to nearest even, and the multiply and divide of normal
// magnitudes. The software arithmetic builds on it, and so do the conversions where they skip
// the floating-point unit; nothing else rounds by hand.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

namespace rt {

// An extended value by its fields, as the x87 unit holds it in a register.
struct ExtendedBits {
  std::uint64_t significand;    // with its explicit integer bit
  std::uint16_t sign_exponent;  // the sign bit (0x8000) and the biased exponent
  bool operator==(const ExtendedBits&) const = default;
};

namespace ext {

inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;  // all ones: infinities and NaNs
inline constexpr std::int32_t kBias = 16383;
inline constexpr std::uint64_t kIntegerBit = 0x8000000000000000;
inline constexpr std::uint64_t kQuietBit = 0x4000000000000000;
// One half of the significand's last place, as a fraction of 2^64 below it.
inline constexpr std::uint64_t kHalf = 0x8000000000000000;

// The double format's fields, for the roundings to and from it.
inline constexpr std::int32_t kDoubleBias = 1023;
inline constexpr std::uint64_t kDoubleFraction = 0x000FFFFFFFFFFFFF;
inline constexpr std::uint64_t kDoubleInfinity = 0x7FF0000000000000;

// Double-word integers. The __int128 versions are used where the compiler has the type; the
// portable ones are always built, so a test can check them against each other.
struct Wide {
  std::uint64_t hi;
  std::uint64_t lo;
};

inline Wide MulWidePortable(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFF, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}

// (hi:lo) / d for a normalized divisor (top bit set) and hi < d, so that the quotient fits in
// 64 bits: schoolbook division in 32-bit digits, each estimate corrected at most twice.
inline std::uint64_t DivWidePortable(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                                     std::uint64_t* remainder) {
  const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFF;
  auto digit = [&](std::uint64_t top, std::uint64_t next_half, std::uint64_t* rest) {
    // top < d; returns the digit of (top:next_half) / d and leaves the remainder in *rest.
    std::uint64_t q = top / d1;
    std::uint64_t r = top % d1;
    while (q > 0xFFFFFFFF || q * d0 > ((r << 32) | next_half)) {
      --q;
      r += d1;
      if (r > 0xFFFFFFFF) break;
    }
    *rest = ((top << 32) | next_half) - q * d;
    return q;
  };
  std::uint64_t r1, r0;
  const std::uint64_t q1 = digit(hi, lo >> 32, &r1);
  const std::uint64_t q0 = digit(r1, lo & 0xFFFFFFFF, &r0);
  *remainder = r0;
  return (q1 << 32) | q0;
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Uint128;  // a GCC and Clang extension
#endif

inline Wide MulWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const Uint128 p = static_cast<Uint128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  return MulWidePortable(a, b);
#endif
}

// The same contract as DivWidePortable.
inline std::uint64_t DivWide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                             std::uint64_t* remainder) {
#if defined(__x86_64__)
  // One divq: the compiler would call the general 128-bit division.
  std::uint64_t q, r;
  asm("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d));
  *remainder = r;
  return q;
#elif defined(__SIZEOF_INT128__)
  const Uint128 n = (static_cast<Uint128>(hi) << 64) | lo;
  const std::uint64_t q = static_cast<std::uint64_t>(n / d);
  *remainder = lo - q * d;  // exact modulo 2^64, and the true remainder is below d
  return q;
#else
  return DivWidePortable(hi, lo, d, remainder);
#endif
}

// The rounding of the format: significand + fraction / 2^64 to an integer, to nearest, ties to
// even. An all-ones significand that rounds up wraps to zero; the caller carries it.
constexpr std::uint64_t RoundToNearestEven(std::uint64_t significand, std::uint64_t fraction) {
  return significand + (fraction > kHalf || (fraction == kHalf && (significand & 1) != 0));
}

// significand × 2^(exponent − 63), unbounded exponent; normal when the top bit is set.
struct Magnitude {
  std::uint64_t significand;
  std::int32_t exponent;
};

// A magnitude before rounding: (significand + fraction / 2^64) × 2^(exponent − 63), the
// significand's top bit set; fraction holds the bits below it, or a stand-in that rounds alike.
struct Unrounded {
  std::uint64_t significand;
  std::uint64_t fraction;
  std::int32_t exponent;
};

// Rounded to a 64-bit significand; a carry out of an all-ones one raises the exponent.
constexpr Magnitude RoundToSignificand(Unrounded x) {
  const std::uint64_t s = RoundToNearestEven(x.significand, x.fraction);
  if (s == 0) return {kIntegerBit, x.exponent + 1};
  return {s, x.exponent};
}

// The exact product of two normal magnitudes. The exponents may carry any common bias: the
// result's exponent is ea + eb, or one more.
inline Unrounded MultiplyNormal(std::uint64_t ma, std::int32_t ea, std::uint64_t mb,
                                std::int32_t eb) {
  Wide p = MulWide(ma, mb);
  std::int32_t exponent = ea + eb + 1;
  if ((p.hi >> 63) == 0) {
    p.hi = (p.hi << 1) | (p.lo >> 63);
    p.lo <<= 1;
    --exponent;
  }
  return {p.hi, p.lo, exponent};
}

// The quotient of two normal magnitudes to 64 bits and a stand-in for the rest, which only
// matters as zero, below, at or above one half. The exponent is ea − eb, or one less.
inline Unrounded DivideNormal(std::uint64_t ma, std::int32_t ea, std::uint64_t mb,
                              std::int32_t eb) {
  std::int32_t exponent = ea - eb;
  std::uint64_t q, r;
  if (ma >= mb) {
    q = DivWide(ma >> 1, ma << 63, mb, &r);
  } else {
    q = DivWide(ma, 0, mb, &r);
    --exponent;
  }
  const std::uint64_t rest = mb - r;
  const std::uint64_t fraction = r == 0 ? 0 : r < rest ? 1 : r == rest ? kHalf : ~std::uint64_t{0};
  return {q, fraction, exponent};
}

// A double's exponent and fraction fields for a normal significand at biased double exponent
// biased >= 1, rounded to 53 bits: a carry into the exponent field is the addition's own, and
// past the largest finite double the fields are an infinity's.
constexpr std::uint64_t DoubleFieldsRounded(std::uint64_t significand, std::int32_t biased) {
  return (static_cast<std::uint64_t>(biased - 1) << 52) +
         RoundToNearestEven(significand >> 11, significand << 53);
}

// The double nearest to a normal magnitude, when that rounding is fault-free: the magnitude lies
// in the normal double range and does not round past the largest finite double. It then raises
// nothing but inexact, and the x87 unit gives the very same bits. Empty otherwise: an overflow,
// or a result below the normal range, is left to the arithmetic.
constexpr std::optional<double> FaultFreeToDouble(bool negative, Magnitude x) {
  if (x.exponent < 1 - kDoubleBias || x.exponent > kDoubleBias) return std::nullopt;
  const std::uint64_t fields = DoubleFieldsRounded(x.significand, x.exponent + kDoubleBias);
  if (fields >= kDoubleInfinity) return std::nullopt;
  return std::bit_cast<double>((negative ? std::uint64_t{1} << 63 : 0) | fields);
}

// A double's fields, for normal doubles: the magnitude exactly, and the sign.
constexpr bool IsNormalDouble(double d) {
  const auto e = (std::bit_cast<std::uint64_t>(d) >> 52) & 0x7FF;
  return e != 0 && e != 0x7FF;
}
constexpr Magnitude MagnitudeOfNormalDouble(double d) {
  const auto bits = std::bit_cast<std::uint64_t>(d);
  return {kIntegerBit | (bits << 11),
          static_cast<std::int32_t>((bits >> 52) & 0x7FF) - kDoubleBias};
}

}  // namespace ext

// The double as the x87 unit loads it: exactly, a subnormal normalised, a NaN quieted. Raises
// nothing; an arithmetic's FromDouble adds the flags the load raises.
constexpr ExtendedBits WidenedDouble(double d) {
  const auto bits = std::bit_cast<std::uint64_t>(d);
  const auto sign = static_cast<std::uint16_t>((bits >> 48) & ext::kSignBit);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ext::kDoubleFraction;
  if (exponent == 0x7FF) {
    const std::uint64_t quiet = fraction != 0 ? ext::kQuietBit : 0;
    return {ext::kIntegerBit | quiet | (fraction << 11),
            static_cast<std::uint16_t>(sign | ext::kExponentMask)};
  }
  if (exponent != 0) {
    return {ext::kIntegerBit | (fraction << 11),
            static_cast<std::uint16_t>(sign | (exponent - ext::kDoubleBias + ext::kBias))};
  }
  if (fraction == 0) return {0, sign};
  // fraction × 2^-1074 with its leading bit moved to the top.
  const int shift = std::countl_zero(fraction);
  return {fraction << shift, static_cast<std::uint16_t>(sign | (ext::kBias - 1074 + 63 - shift))};
}

}  // namespace rt
