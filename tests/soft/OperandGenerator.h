// Random extended operands that reach every path of the arithmetic: all encoding classes (the
// invalid ones too), exponents crowded at the edges of the extended and the double range, and
// significands with the bit patterns that make ties, carries and exact results.
#pragma once

#include <cstdint>
#include <random>

#include "Operation.h"

namespace softtest {

class OperandGenerator {
 public:
  explicit OperandGenerator(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t Next() { return rng_(); }
  unsigned Below(unsigned n) { return static_cast<unsigned>(rng_() % n); }

  // Any 80-bit encoding, finite normals and denormals most often.
  rt::ExtendedBits Any() {
    const std::uint16_t sign = (rng_() & 1) ? 0x8000 : 0;
    const unsigned kind = Below(40);
    if (kind < 24) return {Significand() | kTop, static_cast<std::uint16_t>(sign | Exponent())};
    switch (kind) {
      case 24:
      case 25:
      case 26:
        return {Denormal(), sign};
      case 27:
        return {Significand() | kTop, sign};  // pseudo-denormal
      case 28:
      case 29:
        return {0, sign};
      case 30:
        return {kTop, static_cast<std::uint16_t>(sign | 0x7FFF)};
      case 31:
      case 32:
        return {Significand() | kTop | kQuiet, static_cast<std::uint16_t>(sign | 0x7FFF)};
      case 33:
      case 34: {
        std::uint64_t m = (Significand() | kTop) & ~kQuiet;
        if (m == kTop) m |= 1;  // that would be an infinity
        return {m, static_cast<std::uint16_t>(sign | 0x7FFF)};
      }
      case 35:
      case 36:  // unnormals and pseudo-zeros
        return {Significand() & ~kTop, static_cast<std::uint16_t>(sign | Exponent())};
      case 37:  // pseudo-infinities and pseudo-NaNs
        return {Significand() & ~kTop, static_cast<std::uint16_t>(sign | 0x7FFF)};
      default:
        return {Significand() | kTop, static_cast<std::uint16_t>(sign | Exponent())};
    }
  }

  // A second operand placed against the first so that their sum cancels, aligns across a
  // word, or their product or quotient lands at the underflow or the overflow edge.
  rt::ExtendedBits Partner(rt::ExtendedBits a, Op op) {
    rt::ExtendedBits b = Any();
    const int ea = a.sign_exponent & 0x7FFF;
    if (ea == 0 || ea == 0x7FFF || Below(2) == 0) return b;
    int eb;
    if (op == Op::kAdd) {
      static constexpr int kShifts[] = {0, 1, 2, 63, 64, 65, 66, 127, 128, 129};
      eb = ea + (Below(2) ? 1 : -1) * kShifts[Below(10)];
      if (Below(4) == 0) b.significand = a.significand ^ (Next() >> (1 + Below(63)));
    } else {
      // Where the result's exponent is 0 (underflow) or 32767 (overflow), give or take.
      static constexpr int kTargets[] = {0, 0x7FFF, 16383 - 1022, 16383 + 1024};
      const int target = kTargets[Below(4)] + static_cast<int>(Below(9)) - 4;
      eb = op == Op::kMul ? target - ea + 16383 : ea - target + 16383;
    }
    if (eb < 1 || eb > 0x7FFE) return b;
    b.sign_exponent = static_cast<std::uint16_t>((b.sign_exponent & 0x8000) | eb);
    b.significand |= kTop;
    return b;
  }

  // Values around the double range, for the rounding to double.
  rt::ExtendedBits NearDoubleRange() {
    static constexpr int kCentres[] = {16383 - 1022, 16383 - 1074, 16383 + 1023, 16383};
    const int e = kCentres[Below(4)] + static_cast<int>(Below(80)) - 40;
    const std::uint16_t sign = (rng_() & 1) ? 0x8000 : 0;
    return {Significand() | kTop, static_cast<std::uint16_t>(sign | e)};
  }

  // Values around the int64 range and the integers, for the roundings to integer.
  rt::ExtendedBits NearIntegers() {
    const int e = 16383 - 3 + static_cast<int>(Below(70));
    const std::uint16_t sign = (rng_() & 1) ? 0x8000 : 0;
    return {Significand() | kTop, static_cast<std::uint16_t>(sign | e)};
  }

  // Any double's bits, subnormals, infinities and NaNs (signalling ones too) among them.
  std::uint64_t DoubleBits() {
    std::uint64_t bits = Next();
    switch (Below(6)) {
      case 0:  // subnormal or zero
        bits &= (0x800FFFFFFFFFFFFF >> Below(53)) | 0x8000000000000000;
        break;
      case 1:  // infinity or NaN
        bits |= 0x7FF0000000000000;
        if (Below(3) == 0) bits &= 0xFFF0000000000000;
        break;
      default:
        break;
    }
    return bits;
  }

 private:
  static constexpr std::uint64_t kTop = 0x8000000000000000;
  static constexpr std::uint64_t kQuiet = 0x4000000000000000;

  std::uint64_t Significand() {
    switch (Below(8)) {
      case 0:  // a short integer: exact sums and products
        return Next() >> (40 + Below(24));
      case 1:  // top bits only: ties and exact quotients
        return Next() & ~(~std::uint64_t{0} >> (1 + Below(20)));
      case 2:  // a run of ones: carries
        return ~std::uint64_t{0} << Below(64);
      case 3:  // a single low bit over a power of two
        return kTop | (std::uint64_t{1} << Below(64));
      default:
        return Next();
    }
  }

  std::uint64_t Denormal() {
    std::uint64_t m = (Significand() & ~kTop) >> Below(63);
    return m != 0 ? m : 1;
  }

  int Exponent() {
    switch (Below(5)) {
      case 0:
        return 1 + static_cast<int>(Below(140));  // the underflow edge
      case 1:
        return 0x7FFE - static_cast<int>(Below(140));  // the overflow edge
      case 2:
        return 16383 - 70 + static_cast<int>(Below(140));  // around one
      default:
        return 1 + static_cast<int>(Below(0x7FFE));
    }
  }

  std::mt19937_64 rng_;
};

}  // namespace softtest
