// The scaling and rounding done on the integers must give, bit for bit, what the extended
// arithmetic's own steps give: the software arithmetic on every CPU, the x87 unit where there
// is one. Random significands over the whole scaling range, and the cases where rounding is
// closest to a tie.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "assessment/IntegerScaling.h"
#include "assessment/ScaleByPowerOfTen.h"
#include "runtime/HasX87.h"
#include "runtime/SoftArith.h"
#if BMI_HAS_X87
#include "runtime/X87Arith.h"
#endif

namespace bmi::test {
namespace {

#if defined(__SIZEOF_INT128__)

struct Outcome {
  std::uint64_t significand;
  int exponent;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << std::hex << o.significand << std::dec << " * 2^" << o.exponent;
}

template <class A>
Outcome ScaledBy(detail::Magnitude x, int n) {
  typename A::Scope scope;
  const auto v = ScaleByPowerOfTenWith<A>(
      A::FromBits(x.significand, static_cast<std::uint16_t>(x.exponent + 16383)), n);
  return {A::Significand(v), (A::SignExponent(v) & 0x7FFF) - 16383};
}

template <class A>
std::uint64_t RoundedToInteger(detail::Magnitude x) {
  typename A::Scope scope;
  const auto v =
      A::RoundToInteger(A::FromBits(x.significand, static_cast<std::uint16_t>(x.exponent + 16383)));
  // Up to 2^64 - 1: read the integer from the fields rather than through a signed store.
  const int e = (A::SignExponent(v) & 0x7FFF) - 16383;
  return e < 0 ? 0 : A::Significand(v) >> (63 - e);
}

void ExpectSameScaling(detail::Magnitude x, int n) {
  SCOPED_TRACE(::testing::Message()
               << std::hex << x.significand << std::dec << " * 2^" << x.exponent << " * 10^" << n);
  const detail::Magnitude got = ScaleByPowerOfTenWith<detail::IntegerArith>(x, n);
  const Outcome integer{got.significand, got.exponent};
  EXPECT_EQ(integer, ScaledBy<rt::SoftArith>(x, n));
#if BMI_HAS_X87
  EXPECT_EQ(integer, ScaledBy<rt::X87Arith>(x, n));
#endif
}

TEST(IntegerScaling, integers_below_2_63_scale_as_the_arithmetic_does_over_the_whole_range) {
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 200000; ++i) {
    // Short and long integers alike: mostly those of typed texts, with many trailing zeros.
    std::uint64_t m = random() >> (1 + random() % 63);
    if (m == 0) m = 1;
    const int n = static_cast<int>(random() % 2) == 0 ? static_cast<int>(random() % 63) - 31
                                                      : static_cast<int>(random() % 9801) - 4900;
    const int lead = __builtin_clzll(m);
    ExpectSameScaling({m << lead, 63 - lead}, n);
    if (HasFailure()) return;
  }
}

TEST(IntegerScaling, products_and_quotients_next_to_a_tie_round_as_the_arithmetic_does) {
  std::mt19937_64 random(7);
  for (int k = 1; k <= 31; ++k) {
    const std::uint64_t power = kSmallPowers[k].significand;
    const std::uint64_t odd = power >> __builtin_ctzll(power);
    const int odd_bits = 64 - __builtin_clzll(odd);
    for (int i = 0; i < 2000; ++i) {
      // Products: an odd integer whose product with the power's odd part has 65 bits ends on
      // a tie; one unit either side ends a quarter away.
      if (k <= 27) {
        const int bits = 65 - odd_bits;
        const std::uint64_t o = ((random() >> (64 - bits)) | (1ull << (bits - 1)) | 1);
        for (std::uint64_t d : {o - 2, o, o + 2}) {
          const int lead = __builtin_clzll(d);
          ExpectSameScaling({d << lead, 20}, k);
        }
      }
      // Quotients: a dividend whose remainder lies within a few units of half the divisor.
      const std::uint64_t q = random() | (1ull << 63);
      const detail::Uint128 t = static_cast<detail::Uint128>(q) * power + power / 2;
      const auto m = static_cast<std::uint64_t>(t >> 64);
      if (m >> 63 == 0) continue;
      for (std::int64_t d = -2; d <= 2; ++d) {
        ExpectSameScaling({m + static_cast<std::uint64_t>(d), 0}, -k);
      }
      if (HasFailure()) return;
    }
  }
}

TEST(IntegerScaling, rounding_to_an_integer_ties_to_even_as_the_arithmetic_does) {
  std::mt19937_64 random(11);
  for (int e = -1; e <= 63; ++e) {
    for (int i = 0; i < 2000; ++i) {
      std::uint64_t s = random() | (1ull << 63);
      if (i % 4 == 0 && e < 63) {
        // Exactly half way, or one unit either side.
        const int fraction_bits = 63 - e;
        const std::uint64_t whole = fraction_bits == 64 ? 0 : s >> fraction_bits << fraction_bits;
        s = whole | (1ull << (fraction_bits - 1));
        s += static_cast<std::uint64_t>(i % 3) - 1;
        s |= 1ull << 63;
      }
      const detail::Magnitude x{s, e};
      SCOPED_TRACE(::testing::Message() << std::hex << s << std::dec << " * 2^" << e);
      const std::optional<std::uint64_t> got = detail::RoundToInteger(x);
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, RoundedToInteger<rt::SoftArith>(x));
#if BMI_HAS_X87
      EXPECT_EQ(*got, RoundedToInteger<rt::X87Arith>(x));
#endif
      if (HasFailure()) return;
    }
  }
  EXPECT_FALSE(detail::RoundToInteger({1ull << 63, 64}).has_value());
  EXPECT_FALSE(detail::RoundToInteger({1ull << 63, -2}).has_value());
}

#endif

}  // namespace
}  // namespace bmi::test
