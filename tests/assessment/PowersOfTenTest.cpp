// Every tabulated power of ten recomputed exactly with integer arithmetic and rounded to a 64-bit
// significand, to nearest, ties to even.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assessment/PowersOfTen.h"
#include "tests/support/ExtendedValues.h"

namespace bmi::test {
namespace {

// An unsigned integer as 32-bit limbs, least significant first.
class BigNumber {
 public:
  BigNumber() : limbs_{1} {}
  void TimesTen() {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t v = std::uint64_t{limb} * 10 + carry;
      limb = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  long BitLength() const {
    long top = 31;
    while (((limbs_.back() >> top) & 1) == 0) --top;
    return static_cast<long>(limbs_.size() - 1) * 32 + top + 1;
  }
  bool Bit(long i) const { return i >= 0 && ((limbs_[i / 32] >> (i % 32)) & 1) != 0; }
  bool AnyBitBelow(long i) const {
    for (long j = 0; j < i; ++j) {
      if (Bit(j)) return true;
    }
    return false;
  }

  // Rounded to 64 significant bits, to nearest, ties to even.
  rt::ExtendedBits Rounded() const {
    const long length = BitLength();
    std::uint64_t significand = 0;
    for (long i = 0; i < 64; ++i) significand = significand << 1 | Bit(length - 1 - i);
    long exponent = length - 1;
    const long cut = length - 64;  // bits below this one are dropped
    if (cut > 0 && Bit(cut - 1) && (AnyBitBelow(cut - 1) || (significand & 1))) {
      if (++significand == 0) {
        significand = 1ull << 63;
        ++exponent;
      }
    }
    return {significand, static_cast<std::uint16_t>(16383 + exponent)};
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

TEST(PowersOfTen, each_of_the_56_constants_is_its_power_of_ten_rounded_to_64_bits) {
  BigNumber power;  // 10^k
  int checked = 0;
  for (int k = 0; k <= 4608; ++k, power.TimesTen()) {
    const ExtendedBits* entry = nullptr;
    if (k < 32) entry = &kSmallPowers[k];
    if (k % 32 == 0 && k / 32 >= 1 && k / 32 <= 15) entry = &kMediumPowers[k / 32 - 1];
    if (k % 512 == 0 && k / 512 >= 1) entry = &kLargePowers[k / 512 - 1];
    if (entry == nullptr) continue;
    EXPECT_EQ(*entry, power.Rounded()) << "10^" << k;
    ++checked;
  }
  EXPECT_EQ(checked, 56);
}

TEST(PowersOfTen, the_arithmetic_holds_the_same_bits_as_the_tables) {
  const auto& p = PowersOfTen<rt::Arith>::Get();
  for (int k = 0; k < 32; ++k) EXPECT_EQ(BitsOf(p.small[k]), kSmallPowers[k]) << k;
  for (int j = 0; j < 15; ++j) EXPECT_EQ(BitsOf(p.medium[j]), kMediumPowers[j]) << j;
  for (int i = 0; i < 9; ++i) EXPECT_EQ(BitsOf(p.large[i]), kLargePowers[i]) << i;
}

}  // namespace
}  // namespace bmi::test
