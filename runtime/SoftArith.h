// The 80-bit extended arithmetic in software, for CPUs without an x87 unit: the same values,
// the same bits and the same sticky fault flags as the x87 unit under the program's settings
// (every fault masked, 64-bit precision, round to nearest, ties to even). Operands are
// classified as the x87 unit does: denormals and pseudo-denormals take part with the denormal
// flag, unnormals, pseudo-infinities and pseudo-NaNs are invalid operands, and NaNs propagate
// by its rules. The common case (normal operands, normal result) is inline; everything else
// goes through out-of-line slow paths.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

#include "runtime/FpuFlags.h"

namespace rt {

namespace soft {

// Double-word integer helpers. The __int128 versions are used where the compiler has the
// type; the portable ones are always built, so a test can check them against each other.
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

inline std::uint64_t DivWide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                             std::uint64_t* remainder) {
#if defined(__SIZEOF_INT128__)
  const Uint128 n = (static_cast<Uint128>(hi) << 64) | lo;
  const std::uint64_t q = static_cast<std::uint64_t>(n / d);
  *remainder = lo - q * d;  // exact modulo 2^64, and the true remainder is below d
  return q;
#else
  return DivWidePortable(hi, lo, d, remainder);
#endif
}

}  // namespace soft

struct SoftArith {
  // The x87 register layout: the significand with its explicit integer bit, and the sign bit
  // (0x8000) with the exponent biased by 16383.
  struct Value {
    std::uint64_t significand;
    std::uint16_t sign_exponent;
  };

  static Value FromBits(std::uint64_t significand, std::uint16_t sign_exponent) {
    return {significand, sign_exponent};
  }
  static std::uint64_t Significand(Value x) { return x.significand; }
  static std::uint16_t SignExponent(Value x) { return x.sign_exponent; }

  static Value Zero() { return {0, 0}; }
  // Exact; a subnormal double raises the denormal flag, a signalling NaN the invalid flag.
  static Value FromDouble(double d);
  // Exact for every int64.
  static Value FromInt64(std::int64_t i) {
    if (i == 0) return {0, 0};
    const std::uint16_t sign = i < 0 ? kSign : 0;
    const std::uint64_t m =
        i < 0 ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
    const int shift = std::countl_zero(m);
    return {m << shift, static_cast<std::uint16_t>(sign | (kBias + 63 - shift))};
  }
  // Rounds to an integer; a NaN, an infinity or a value outside the int64 range raises the
  // invalid flag and gives the integer indefinite (INT64_MIN).
  static std::int64_t ToInt64(Value x);
  // Rounds to 53 bits; may raise overflow (the result is then an infinity), underflow, inexact.
  static double ToDouble(Value x);

  static Value Add(Value a, Value b) {
    if (IsNormal(a) && IsNormal(b)) {
      return AddFinite(a.sign_exponent & kSign, Exponent(a), a.significand, b.sign_exponent & kSign,
                       Exponent(b), b.significand);
    }
    return AddSlow(a, b);
  }
  static Value Mul(Value a, Value b) {
    if (IsNormal(a) && IsNormal(b)) {
      return MulFinite((a.sign_exponent ^ b.sign_exponent) & kSign, Exponent(a), a.significand,
                       Exponent(b), b.significand);
    }
    return MulSlow(a, b);
  }
  static Value Div(Value a, Value b) {
    if (IsNormal(a) && IsNormal(b)) {
      return DivFinite((a.sign_exponent ^ b.sign_exponent) & kSign, Exponent(a), a.significand,
                       Exponent(b), b.significand);
    }
    return DivSlow(a, b);
  }
  // Sign changes touch nothing else and raise nothing, whatever the encoding.
  static Value Negate(Value x) {
    return {x.significand, static_cast<std::uint16_t>(x.sign_exponent ^ kSign)};
  }
  static Value Abs(Value x) {
    return {x.significand, static_cast<std::uint16_t>(x.sign_exponent & ~kSign)};
  }
  // To an integer, to nearest, ties to even.
  static Value RoundToInteger(Value x);
  // For finite values only; an unordered pair gives false with the invalid flag.
  static bool Less(Value a, Value b);

  // The sticky fault flags (FpuFlags bits) raised since they were last cleared.
  static unsigned Flags() { return flags_; }
  static void ClearFlags() { flags_ = 0; }

  // There is no control word to save: a scope only hands the caller back no pending flag.
  class Scope {
   public:
    enum Pending { kClearPending, kDeferClearing };
    explicit Scope(Pending = kClearPending) { flags_ = 0; }
    ~Scope() { flags_ = 0; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    void ClearPending() { flags_ = 0; }
    // What the operations can have raised changes nothing here: the end clears a word anyway.
    void NothingRaised() {}
    void Found(unsigned) {}
  };

  static void Reset() { flags_ = 0; }

 private:
  static constexpr std::uint16_t kSign = 0x8000;
  static constexpr std::int32_t kBias = 16383;
  static constexpr std::int32_t kMaxExponent = 0x7FFF;
  static constexpr std::uint64_t kIntegerBit = 0x8000000000000000;
  static constexpr std::uint64_t kHalf = 0x8000000000000000;

  static constinit inline thread_local unsigned flags_ = 0;

  static std::int32_t Exponent(Value x) { return x.sign_exponent & 0x7FFF; }
  // A biased exponent from 1 to 32766 and the integer bit set.
  static bool IsNormal(Value x) {
    return static_cast<std::uint32_t>(Exponent(x) - 1) < 0x7FFEu && (x.significand >> 63) != 0;
  }

  // The value (sig + rest / 2^64) * 2^(exp - 16383 - 63), sig with its top bit set and exp
  // unbounded, rounded to the format. Ties go to the even significand.
  static Value Round(std::uint16_t sign, std::int32_t exp, std::uint64_t sig, std::uint64_t rest) {
    if (exp >= 1 && exp < kMaxExponent) [[likely]] {
      if (rest != 0) {
        flags_ |= kInexact;
        if (rest > kHalf || (rest == kHalf && (sig & 1) != 0)) {
          if (++sig == 0) {
            sig = kIntegerBit;
            if (++exp == kMaxExponent) return Overflow(sign);
          }
        }
      }
      return {sig, static_cast<std::uint16_t>(sign | exp)};
    }
    return RoundOutOfRange(sign, exp, sig, rest);
  }

  // Operands already unpacked: exp biased and unbounded, sig with its top bit set.
  static Value AddFinite(std::uint16_t sa, std::int32_t ea, std::uint64_t ma, std::uint16_t sb,
                         std::int32_t eb, std::uint64_t mb) {
    if (ea < eb || (ea == eb && ma < mb)) {
      std::swap(sa, sb);
      std::swap(ea, eb);
      std::swap(ma, mb);
    }
    // |a| >= |b|; b aligned to a in two words, the bits shifted out kept as a sticky bit.
    const std::int32_t d = ea - eb;
    std::uint64_t bh, bl;
    if (d == 0) {
      bh = mb;
      bl = 0;
    } else if (d < 64) {
      bh = mb >> d;
      bl = mb << (64 - d);
    } else if (d < 128) {
      bh = 0;
      bl = (mb >> (d - 64)) | (d > 64 && (mb << (128 - d)) != 0 ? 1 : 0);
    } else {
      bh = 0;
      bl = 1;
    }
    if (sa == sb) {
      std::uint64_t lo = bl;
      std::uint64_t hi = ma + bh;
      if (hi < ma) {  // a carry: one bit more
        lo = (lo >> 1) | (hi << 63) | (lo & 1);
        hi = (hi >> 1) | kIntegerBit;
        ++ea;
      }
      return Round(sa, ea, hi, lo);
    }
    std::uint64_t lo = 0 - bl;
    std::uint64_t hi = ma - bh - (bl != 0 ? 1 : 0);
    if (hi == 0 && lo == 0) return {0, 0};  // exact cancellation: +0 when rounding to nearest
    const int shift = hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(lo);
    if (shift >= 64) {
      hi = lo << (shift - 64);
      lo = 0;
    } else if (shift > 0) {
      hi = (hi << shift) | (lo >> (64 - shift));
      lo <<= shift;
    }
    return Round(sa, ea - shift, hi, lo);
  }

  static Value MulFinite(std::uint16_t sign, std::int32_t ea, std::uint64_t ma, std::int32_t eb,
                         std::uint64_t mb) {
    soft::Wide p = soft::MulWide(ma, mb);
    std::int32_t exp = ea + eb - kBias + 1;
    if ((p.hi >> 63) == 0) {
      p.hi = (p.hi << 1) | (p.lo >> 63);
      p.lo <<= 1;
      --exp;
    }
    return Round(sign, exp, p.hi, p.lo);
  }

  static Value DivFinite(std::uint16_t sign, std::int32_t ea, std::uint64_t ma, std::int32_t eb,
                         std::uint64_t mb) {
    std::int32_t exp = ea - eb + kBias;
    std::uint64_t r, q;
    if (ma >= mb) {
      q = soft::DivWide(ma >> 1, ma << 63, mb, &r);
    } else {
      q = soft::DivWide(ma, 0, mb, &r);
      --exp;
    }
    // What is left, r / mb, matters only as below, at or above one half.
    std::uint64_t rest = 0;
    if (r != 0) rest = r > mb - r ? 0xC000000000000000 : r == mb - r ? kHalf : 0x4000000000000000;
    return Round(sign, exp, q, rest);
  }

  static Value Overflow(std::uint16_t sign);
  static Value RoundOutOfRange(std::uint16_t sign, std::int32_t exp, std::uint64_t sig,
                               std::uint64_t rest);
  static Value AddSlow(Value a, Value b);
  static Value MulSlow(Value a, Value b);
  static Value DivSlow(Value a, Value b);
};

}  // namespace rt
