#include "runtime/SoftArith.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/ExtendedFormat.h"

namespace rt {

namespace {

using Value = SoftArith::Value;
using ext::kBias;
using ext::kDoubleFraction;
using ext::kDoubleInfinity;
using ext::kExponentMask;
using ext::kHalf;
using ext::kIntegerBit;
using ext::kQuietBit;
using ext::kSignBit;
using ext::RoundToNearestEven;

// The x87 unit's default NaN, the "real indefinite": negative, quiet, no payload.
constexpr Value kIndefinite{0xC000000000000000, 0xFFFF};
constexpr std::uint64_t kDoubleIndefinite = 0xFFF8000000000000;

enum class Kind { kZero, kFinite, kInfinity, kQuietNaN, kSignalingNaN, kUnsupported };

// An operand as the x87 unit classifies it. For finite values exp is the biased exponent,
// unbounded below, and sig has its top bit set (denormals are normalized here).
struct Operand {
  Kind kind;
  std::uint16_t sign;
  bool denormal;
  std::int32_t exp;
  std::uint64_t sig;
};

Operand Unpack(Value x) {
  Operand o{Kind::kFinite, static_cast<std::uint16_t>(x.sign_exponent & kSignBit), false,
            x.sign_exponent & kExponentMask, x.significand};
  const bool integer_bit = (x.significand >> 63) != 0;
  if (o.exp == kExponentMask) {
    // Without the integer bit: a pseudo-infinity or pseudo-NaN, which the unit refuses.
    if (!integer_bit) {
      o.kind = Kind::kUnsupported;
    } else if ((x.significand << 1) == 0) {
      o.kind = Kind::kInfinity;
    } else {
      o.kind = (x.significand & kQuietBit) != 0 ? Kind::kQuietNaN : Kind::kSignalingNaN;
    }
  } else if (o.exp == 0) {
    if (x.significand == 0) {
      o.kind = Kind::kZero;
    } else {
      // Denormals and pseudo-denormals (integer bit set) both count with exponent 1.
      o.denormal = true;
      const int shift = std::countl_zero(x.significand);
      o.sig <<= shift;
      o.exp = 1 - shift;
    }
  } else if (!integer_bit) {
    o.kind = Kind::kUnsupported;  // an unnormal or a pseudo-zero
  }
  return o;
}

bool IsNaN(const Operand& o) { return o.kind == Kind::kQuietNaN || o.kind == Kind::kSignalingNaN; }

Value Quiet(Value x) { return {x.significand | kQuietBit, x.sign_exponent}; }

Value Infinity(std::uint16_t sign) {
  return {kIntegerBit, static_cast<std::uint16_t>(sign | kExponentMask)};
}

// Shifts (hi:lo) right by n > 0 bits, keeping anything shifted out as a sticky low bit.
void ShiftRightSticky(std::uint64_t& hi, std::uint64_t& lo, std::int32_t n) {
  if (n < 64) {
    lo = (hi << (64 - n)) | (lo >> n) | ((lo << (64 - n)) != 0 ? 1 : 0);
    hi >>= n;
  } else if (n == 64) {
    lo = hi | (lo != 0 ? 1 : 0);
    hi = 0;
  } else if (n < 128) {
    lo = (hi >> (n - 64)) | ((hi << (128 - n)) != 0 || lo != 0 ? 1 : 0);
    hi = 0;
  } else {
    lo = (hi | lo) != 0 ? 1 : 0;
    hi = 0;
  }
}

// Two NaNs: a quiet one is taken before a signalling one, otherwise the larger significand
// wins, and of two equal ones the positive. A signalling NaN raises the invalid flag and comes out
// quieted.
Value PropagateNaN(Value a, const Operand& ua, Value b, const Operand& ub, unsigned& flags) {
  if (ua.kind == Kind::kSignalingNaN || ub.kind == Kind::kSignalingNaN) flags |= kInvalid;
  if (!IsNaN(ub)) return Quiet(a);
  if (!IsNaN(ua)) return Quiet(b);
  if (ua.kind != ub.kind) return ua.kind == Kind::kQuietNaN ? a : b;
  if (a.significand != b.significand) return Quiet(a.significand > b.significand ? a : b);
  return Quiet(ua.sign == 0 ? a : b);  // equal significands: the positive one, in either order
}

// What the arithmetic gives before looking at the values: an invalid encoding makes the
// indefinite NaN and raises the invalid flag, and a NaN operand propagates. Empty for numbers.
std::optional<Value> NaNResult(Value a, const Operand& ua, Value b, const Operand& ub,
                               unsigned& flags) {
  if (ua.kind == Kind::kUnsupported || ub.kind == Kind::kUnsupported) {
    flags |= kInvalid;
    return kIndefinite;
  }
  if (IsNaN(ua) || IsNaN(ub)) return PropagateNaN(a, ua, b, ub, flags);
  return std::nullopt;
}

}  // namespace

Value SoftArith::Overflow(std::uint16_t sign) {
  flags_ |= kOverflow | kInexact;
  return Infinity(sign);
}

Value SoftArith::RoundOutOfRange(std::uint16_t sign, std::int32_t exp, std::uint64_t sig,
                                 std::uint64_t rest) {
  if (exp >= kExponentMask) return Overflow(sign);
  // Tiny when the result, rounded to 64 bits with an unbounded exponent, is still below the
  // smallest normal; only a carry out of an all-ones significand at exponent 0 escapes.
  const bool tiny = exp < 0 || sig != ~std::uint64_t{0} || rest < kHalf;
  ShiftRightSticky(sig, rest, 1 - exp);
  if (rest != 0) {
    flags_ |= tiny ? kInexact | kUnderflow : kInexact;
    sig = RoundToNearestEven(sig, rest);  // below 2^63 after the shift: no wrap
  }
  // A carry into the integer bit makes the smallest normal.
  return {sig, static_cast<std::uint16_t>(sign | (sig >> 63))};
}

Value SoftArith::FromDouble(double d) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  const std::int32_t exp = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  const std::uint64_t m = bits & kDoubleFraction;
  if (exp == 0 && m != 0) flags_ |= kDenormal;
  if (exp == 0x7FF && m != 0 && (m >> 51) == 0) flags_ |= kInvalid;  // a signalling NaN
  return WidenedDouble(d);
}

std::int64_t SoftArith::ToInt64(Value x) {
  constexpr std::int64_t kIntegerIndefinite = std::numeric_limits<std::int64_t>::min();
  const Operand o = Unpack(x);
  switch (o.kind) {
    case Kind::kZero:
      return 0;
    case Kind::kFinite:
      break;
    default:
      flags_ |= kInvalid;
      return kIntegerIndefinite;
  }
  // Stores take a denormal without the denormal flag.
  const std::int32_t e = o.exp - kBias;
  if (e >= 63) {
    // Integral already; of these only -2^63 fits.
    if (o.sign != 0 && e == 63 && o.sig == kIntegerBit) return kIntegerIndefinite;
    flags_ |= kInvalid;
    return kIntegerIndefinite;
  }
  std::uint64_t magnitude = 0;
  std::uint64_t rest;
  if (e >= 0) {
    magnitude = o.sig >> (63 - e);
    rest = o.sig << (e + 1);
  } else {
    rest = e == -1 ? o.sig : 1;  // below one half only its being non-zero matters
  }
  magnitude = RoundToNearestEven(magnitude, rest);  // below 2^63: no wrap
  if (magnitude > (o.sign != 0 ? kIntegerBit : kIntegerBit - 1)) {
    flags_ |= kInvalid;
    return kIntegerIndefinite;
  }
  if (rest != 0) flags_ |= kInexact;
  return o.sign != 0 ? static_cast<std::int64_t>(0 - magnitude)
                     : static_cast<std::int64_t>(magnitude);
}

double SoftArith::ToDouble(Value x) {
  const Operand o = Unpack(x);
  const std::uint64_t sign = o.sign != 0 ? kIntegerBit : 0;
  switch (o.kind) {
    case Kind::kZero:
      return std::bit_cast<double>(sign);
    case Kind::kInfinity:
      return std::bit_cast<double>(sign | kDoubleInfinity);
    case Kind::kUnsupported:
      flags_ |= kInvalid;
      return std::bit_cast<double>(kDoubleIndefinite);
    case Kind::kSignalingNaN:
      flags_ |= kInvalid;
      [[fallthrough]];
    case Kind::kQuietNaN:
      return std::bit_cast<double>(sign | 0x7FF8000000000000 | ((o.sig >> 11) & kDoubleFraction));
    case Kind::kFinite:
      break;
  }
  constexpr std::uint64_t kDoubleHalf = 0x400;  // half of the 11 bits below a double's last
  const std::int32_t exp = o.exp - kBias + ext::kDoubleBias;
  const std::uint64_t m = o.sig >> 11;
  const std::uint64_t rest = o.sig & 0x7FF;
  if (exp >= 1) {
    if (rest != 0) flags_ |= kInexact;
    if (exp < 0x7FF) {
      const std::uint64_t fields = ext::DoubleFieldsRounded(o.sig, exp);
      if (fields < kDoubleInfinity) return std::bit_cast<double>(sign | fields);
    }
    flags_ |= kOverflow | kInexact;
    return std::bit_cast<double>(sign | kDoubleInfinity);
  }
  // Below the normal range; tiny unless rounding to 53 bits carries up to the smallest normal.
  const bool tiny = exp < 0 || m != (std::uint64_t{1} << 53) - 1 || rest < kDoubleHalf;
  std::uint64_t hi = o.sig;
  std::uint64_t lo = 0;
  ShiftRightSticky(hi, lo, 12 - exp);
  if (lo != 0) {
    flags_ |= tiny ? kInexact | kUnderflow : kInexact;
    hi = RoundToNearestEven(hi, lo);  // below 2^53: no wrap
  }
  // A carry to 2^52 lands in the exponent field: the smallest normal.
  return std::bit_cast<double>(sign | hi);
}

Value SoftArith::RoundToInteger(Value x) {
  const Operand o = Unpack(x);
  switch (o.kind) {
    case Kind::kZero:
    case Kind::kInfinity:
    case Kind::kQuietNaN:
      return x;
    case Kind::kSignalingNaN:
      flags_ |= kInvalid;
      return Quiet(x);
    case Kind::kUnsupported:
      flags_ |= kInvalid;
      return kIndefinite;
    case Kind::kFinite:
      break;
  }
  if (o.denormal) flags_ |= kDenormal;
  const std::int32_t e = o.exp - kBias;
  if (e >= 63) return x;  // no fraction bits
  if (e < 0) {
    flags_ |= kInexact;
    // Below one half only its being non-zero matters.
    if (RoundToNearestEven(0, e == -1 ? o.sig : 1) != 0) {
      return {kIntegerBit, static_cast<std::uint16_t>(o.sign | kBias)};
    }
    return {0, o.sign};
  }
  std::uint64_t integer = o.sig >> (63 - e);
  const std::uint64_t rest = o.sig << (e + 1);
  if (rest == 0) return x;
  flags_ |= kInexact;
  integer = RoundToNearestEven(integer, rest);  // below 2^63: no wrap
  const int shift = std::countl_zero(integer);
  return {integer << shift, static_cast<std::uint16_t>(o.sign | (kBias + 63 - shift))};
}

bool SoftArith::Less(Value a, Value b) {
  const Operand ua = Unpack(a);
  const Operand ub = Unpack(b);
  const auto unordered = [](const Operand& o) { return o.kind == Kind::kUnsupported || IsNaN(o); };
  if (unordered(ua) || unordered(ub)) {
    flags_ |= kInvalid;
    return false;
  }
  if (ua.denormal || ub.denormal) flags_ |= kDenormal;
  // Orders magnitudes: zero, finite by exponent and significand, infinity.
  const auto rank = [](const Operand& o) {
    return o.kind == Kind::kZero ? 0 : o.kind == Kind::kInfinity ? 2 : 1;
  };
  const auto magnitude_less = [&](const Operand& x, const Operand& y) {
    if (rank(x) != rank(y)) return rank(x) < rank(y);
    if (rank(x) != 1) return false;
    return x.exp < y.exp || (x.exp == y.exp && x.sig < y.sig);
  };
  const bool a_negative = ua.sign != 0 && ua.kind != Kind::kZero;
  const bool b_negative = ub.sign != 0 && ub.kind != Kind::kZero;
  if (a_negative != b_negative) return a_negative;
  return a_negative ? magnitude_less(ub, ua) : magnitude_less(ua, ub);
}

Value SoftArith::AddSlow(Value a, Value b) {
  const Operand ua = Unpack(a);
  const Operand ub = Unpack(b);
  if (const auto nan = NaNResult(a, ua, b, ub, flags_)) return *nan;
  if (ua.denormal || ub.denormal) flags_ |= kDenormal;
  if (ua.kind == Kind::kInfinity) {
    if (ub.kind == Kind::kInfinity && ua.sign != ub.sign) {
      flags_ |= kInvalid;
      return kIndefinite;
    }
    return a;
  }
  if (ub.kind == Kind::kInfinity) return b;
  if (ua.kind == Kind::kZero) {
    if (ub.kind == Kind::kZero) return {0, static_cast<std::uint16_t>(ua.sign & ub.sign)};
    return Round(ub.sign, ub.exp, ub.sig, 0);
  }
  if (ub.kind == Kind::kZero) return Round(ua.sign, ua.exp, ua.sig, 0);
  return AddFinite(ua.sign, ua.exp, ua.sig, ub.sign, ub.exp, ub.sig);
}

Value SoftArith::MulSlow(Value a, Value b) {
  const Operand ua = Unpack(a);
  const Operand ub = Unpack(b);
  if (const auto nan = NaNResult(a, ua, b, ub, flags_)) return *nan;
  if (ua.denormal || ub.denormal) flags_ |= kDenormal;
  const std::uint16_t sign = ua.sign ^ ub.sign;
  if (ua.kind == Kind::kInfinity || ub.kind == Kind::kInfinity) {
    if (ua.kind == Kind::kZero || ub.kind == Kind::kZero) {
      flags_ |= kInvalid;
      return kIndefinite;
    }
    return Infinity(sign);
  }
  if (ua.kind == Kind::kZero || ub.kind == Kind::kZero) return {0, sign};
  return MulFinite(sign, ua.exp, ua.sig, ub.exp, ub.sig);
}

Value SoftArith::DivSlow(Value a, Value b) {
  const Operand ua = Unpack(a);
  const Operand ub = Unpack(b);
  if (const auto nan = NaNResult(a, ua, b, ub, flags_)) return *nan;
  const std::uint16_t sign = ua.sign ^ ub.sign;
  if (ua.kind == ub.kind && (ua.kind == Kind::kInfinity || ua.kind == Kind::kZero)) {
    flags_ |= kInvalid;
    return kIndefinite;
  }
  // A zero divisor is reported instead of a denormal dividend.
  if (ub.kind == Kind::kZero && ua.kind == Kind::kFinite) {
    flags_ |= kZeroDivide;
    return Infinity(sign);
  }
  if (ua.denormal || ub.denormal) flags_ |= kDenormal;
  if (ua.kind == Kind::kInfinity) return Infinity(sign);
  if (ua.kind == Kind::kZero || ub.kind == Kind::kInfinity) return {0, sign};
  return DivFinite(sign, ua.exp, ua.sig, ub.exp, ub.sig);
}

}  // namespace rt
