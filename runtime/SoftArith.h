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

#include "runtime/ExtendedArithmetic.h"
#include "runtime/ExtendedFormat.h"
#include "runtime/FpuFlags.h"

namespace rt {

struct SoftArith {
  // The x87 register layout: the significand with its explicit integer bit, and the sign bit
  // (0x8000) with the exponent biased by 16383.
  using Value = ExtendedBits;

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
    const std::uint16_t sign = i < 0 ? ext::kSignBit : 0;
    const std::uint64_t m =
        i < 0 ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
    const int shift = std::countl_zero(m);
    return {m << shift, static_cast<std::uint16_t>(sign | (ext::kBias + 63 - shift))};
  }
  // Rounds to an integer; a NaN, an infinity or a value outside the int64 range raises the
  // invalid flag and gives the integer indefinite (INT64_MIN).
  static std::int64_t ToInt64(Value x);
  // Rounds to 53 bits; may raise overflow (the result is then an infinity), underflow, inexact.
  static double ToDouble(Value x);

  static Value Add(Value a, Value b) {
    if (IsNormal(a) && IsNormal(b)) {
      return AddFinite(a.sign_exponent & ext::kSignBit, Exponent(a), a.significand,
                       b.sign_exponent & ext::kSignBit, Exponent(b), b.significand);
    }
    return AddSlow(a, b);
  }
  static Value Mul(Value a, Value b) {
    if (IsNormal(a) && IsNormal(b)) {
      return MulFinite((a.sign_exponent ^ b.sign_exponent) & ext::kSignBit, Exponent(a),
                       a.significand, Exponent(b), b.significand);
    }
    return MulSlow(a, b);
  }
  static Value Div(Value a, Value b) {
    if (IsNormal(a) && IsNormal(b)) {
      return DivFinite((a.sign_exponent ^ b.sign_exponent) & ext::kSignBit, Exponent(a),
                       a.significand, Exponent(b), b.significand);
    }
    return DivSlow(a, b);
  }
  // Sign changes touch nothing else and raise nothing, whatever the encoding.
  static Value Negate(Value x) {
    return {x.significand, static_cast<std::uint16_t>(x.sign_exponent ^ ext::kSignBit)};
  }
  static Value Abs(Value x) {
    return {x.significand, static_cast<std::uint16_t>(x.sign_exponent & ~ext::kSignBit)};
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
    // What the operations raised changes nothing here: the end clears the word anyway.
    void NothingRaised() {}
    unsigned ReadFlags() { return flags_; }
  };

  static void Reset() { flags_ = 0; }

 private:
  static constinit inline thread_local unsigned flags_ = 0;

  static std::int32_t Exponent(Value x) { return x.sign_exponent & ext::kExponentMask; }
  // A biased exponent from 1 to 32766 and the integer bit set.
  static bool IsNormal(Value x) {
    return static_cast<std::uint32_t>(Exponent(x) - 1) < ext::kExponentMask - 1u &&
           (x.significand >> 63) != 0;
  }

  // The value (sig + rest / 2^64) * 2^(exp - 16383 - 63), sig with its top bit set and exp
  // unbounded, rounded to the format. Ties go to the even significand.
  static Value Round(std::uint16_t sign, std::int32_t exp, std::uint64_t sig, std::uint64_t rest) {
    if (exp >= 1 && exp < ext::kExponentMask) [[likely]] {
      if (rest != 0) {
        flags_ |= kInexact;
        sig = ext::RoundToNearestEven(sig, rest);
        if (sig == 0) {
          sig = ext::kIntegerBit;
          if (++exp == ext::kExponentMask) return Overflow(sign);
        }
      }
      return {sig, static_cast<std::uint16_t>(sign | exp)};
    }
    return RoundOutOfRange(sign, exp, sig, rest);
  }
  static Value Round(std::uint16_t sign, ext::Unrounded x) {
    return Round(sign, x.exponent, x.significand, x.fraction);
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
        hi = (hi >> 1) | ext::kIntegerBit;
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

  // The exponents are biased: the kernel's results carry the bias of one operand.
  static Value MulFinite(std::uint16_t sign, std::int32_t ea, std::uint64_t ma, std::int32_t eb,
                         std::uint64_t mb) {
    return Round(sign, ext::MultiplyNormal(ma, ea, mb, eb - ext::kBias));
  }

  static Value DivFinite(std::uint16_t sign, std::int32_t ea, std::uint64_t ma, std::int32_t eb,
                         std::uint64_t mb) {
    return Round(sign, ext::DivideNormal(ma, ea, mb, eb - ext::kBias));
  }

  static Value Overflow(std::uint16_t sign);
  static Value RoundOutOfRange(std::uint16_t sign, std::int32_t exp, std::uint64_t sig,
                               std::uint64_t rest);
  static Value AddSlow(Value a, Value b);
  static Value MulSlow(Value a, Value b);
  static Value DivSlow(Value a, Value b);
};

static_assert(ExtendedArithmetic<SoftArith>);

}  // namespace rt
