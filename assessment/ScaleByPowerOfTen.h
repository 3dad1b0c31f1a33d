// x × 10^n in at most three rounded steps, so neither the work nor the rounding error grows
// with n.
#pragma once

#include <cstdint>

#include "assessment/PowersOfTen.h"
#include "runtime/ExtendedArithmetic.h"

namespace bmi {

// Multiplies (n > 0) or divides (n < 0) x by small[k mod 32], then medium[(k div 32) mod 16],
// then large[k div 512], skipping factors of one; each step is rounded to 64 bits. n <= -5120
// gives zero. The conversions never pass n >= 5120; such an n overflows any non-zero x. So
// n = -100 divides by 10^4 and then by 10^96; n = 4999 multiplies by 10^7, 10^384 and 10^4608;
// n = 32 by 10^32 alone.
template <rt::PowerOfTenArithmetic A>
typename A::Value ScaleByPowerOfTenWith(typename A::Value x, std::int32_t n) {
  if (n == 0) return x;
  if (n <= -5120) return A::Zero();
  const auto& p = PowersOfTen<A>::Get();
  if (n >= 5120) return A::Mul(A::Mul(x, p.large[8]), p.large[8]);
  const bool divide = n < 0;
  const std::uint32_t k = divide ? static_cast<std::uint32_t>(-n) : static_cast<std::uint32_t>(n);
  auto apply = [&](typename A::Value f) { x = divide ? A::Div(x, f) : A::Mul(x, f); };
  if (k % 32 != 0) apply(p.small[k % 32]);
  if ((k / 32) % 16 != 0) apply(p.medium[(k / 32) % 16 - 1]);
  if (k / 512 != 0) apply(p.large[k / 512 - 1]);
  return x;
}

}  // namespace bmi
