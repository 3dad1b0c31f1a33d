// An extended value by its fields, and a double widened to them.
#pragma once

#include <bit>
#include <cstdint>

namespace rt {

struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t sign_exponent;  // the sign bit (0x8000) and the biased exponent
};

// The double as the x87 unit loads it: exactly, a subnormal normalised, a NaN quieted. Raises
// nothing; an arithmetic's FromDouble adds the flags the load raises.
constexpr ExtendedBits WidenedDouble(double d) {
  const auto bits = std::bit_cast<std::uint64_t>(d);
  const auto sign = static_cast<std::uint16_t>((bits >> 48) & 0x8000);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFF;
  constexpr std::uint64_t kTopBit = 0x8000000000000000;
  if (exponent == 0x7FF) {
    const std::uint64_t quiet = fraction != 0 ? 0x4000000000000000 : 0;
    return {kTopBit | quiet | (fraction << 11), static_cast<std::uint16_t>(sign | 0x7FFF)};
  }
  if (exponent != 0) {
    return {kTopBit | (fraction << 11),
            static_cast<std::uint16_t>(sign | (exponent - 1023 + 16383))};
  }
  if (fraction == 0) return {0, sign};
  // fraction × 2^-1074 with its leading bit moved to the top.
  const int shift = std::countl_zero(fraction);
  return {fraction << shift, static_cast<std::uint16_t>(sign | (16383 - 1074 + 63 - shift))};
}

}  // namespace rt
