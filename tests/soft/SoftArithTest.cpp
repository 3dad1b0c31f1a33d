// The software arithmetic on every CPU: the recorded answers of the x87 unit at the edges, the
// fault flags' lifetime, and the double-word helpers it is built on.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <thread>

#include "Operation.h"
#include "RecordedAnswers.h"
#include "runtime/ExtendedFormat.h"
#include "runtime/SoftArith.h"

namespace softtest {
namespace {

using rt::SoftArith;

// Gives each recorded answer a test name by turning every character that is not a letter or digit
// into an underscore, since gtest accepts only those in parameter names; "1 / 0" becomes "1___0".
std::string TestName(const char* sentence) {
  std::string name(sentence);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class RecordedAnswerTest : public ::testing::TestWithParam<RecordedAnswer> {};

TEST_P(RecordedAnswerTest, software_gives_the_x87_result_and_flags) {
  const RecordedAnswer& row = GetParam();
  // The software result's bits, sign-exponent word and flags must all equal the x87's recorded
  // outcome.
  EXPECT_EQ(Perform<SoftArith>(row.op, row.a, row.b), row.x87)
      << OpName(row.op) << "(" << Hex(row.a) << ", " << Hex(row.b) << ")";
}

INSTANTIATE_TEST_SUITE_P(Edges, RecordedAnswerTest, ::testing::ValuesIn(kRecordedAnswers),
                         [](const auto& info) { return TestName(info.param.name); });

// One third has no exact binary form, so this raises inexact, a known flag for the tests to start
// from.
SoftArith::Value Third() {
  return SoftArith::Div(SoftArith::FromInt64(1), SoftArith::FromInt64(3));  // raises inexact
}

TEST(SoftArithFlags, flags_are_sticky_until_cleared) {
  SoftArith::ClearFlags();
  Third();
  SoftArith::Mul(SoftArith::FromInt64(2), SoftArith::FromInt64(3));
  // 2 × 3 is exact, so it adds no flag and clears none: inexact from Third is still all there is.
  EXPECT_EQ(SoftArith::Flags(), rt::kInexact);
  SoftArith::Div(SoftArith::FromInt64(1), SoftArith::Zero());
  EXPECT_EQ(SoftArith::Flags(), rt::kInexact | rt::kZeroDivide);
  SoftArith::ClearFlags();
  EXPECT_EQ(SoftArith::Flags(), 0u);
}

TEST(SoftArithFlags, a_scope_neither_sees_earlier_flags_nor_leaves_its_own) {
  SoftArith::ClearFlags();
  Third();
  {
    SoftArith::Scope scope;
    EXPECT_EQ(SoftArith::Flags(), 0u);
    SoftArith::Div(SoftArith::Zero(), SoftArith::Zero());
    EXPECT_EQ(SoftArith::Flags(), rt::kInvalid);
  }
  // Zero after the scope: neither the invalid raised inside nor the inexact from before the scope
  // remains.
  EXPECT_EQ(SoftArith::Flags(), 0u);
}

TEST(SoftArithFlags, reset_clears_the_flags) {
  SoftArith::Div(SoftArith::FromInt64(1), SoftArith::Zero());
  SoftArith::Reset();
  EXPECT_EQ(SoftArith::Flags(), 0u);
}

TEST(SoftArithFlags, each_thread_has_its_own_flags) {
  SoftArith::ClearFlags();
  // Starts at all ones so that a read of 0 shows the other thread really ran and found its flags
  // clear.
  unsigned seen_there = ~0u;
  std::thread other([&] {
    seen_there = SoftArith::Flags();
    SoftArith::Div(SoftArith::FromInt64(1), SoftArith::Zero());
  });
  Third();
  other.join();
  EXPECT_EQ(seen_there, 0u);
  // Only inexact here, so the other thread's zero division never reached this thread's flags.
  EXPECT_EQ(SoftArith::Flags(), rt::kInexact);
}

// The double-word helpers: the portable ones are what CPUs without __int128 run.
TEST(WideIntegers, portable_division_leaves_quotient_times_divisor_plus_remainder) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    // The divisor always has its top bit set, and hi < d keeps the quotient within 64 bits.
    std::uint64_t d = rng() | 0x8000000000000000;
    // Every seventh case takes a divisor of exactly 2^63 (when i % 3 == 0) or all ones.
    if (i % 7 == 0) d = 0x8000000000000000 | (i % 3 == 0 ? 0 : ~std::uint64_t{0} >> 1);
    std::uint64_t hi = rng() % d;
    if (i % 11 == 0) hi = d - 1;
    const std::uint64_t lo = i % 13 == 0 ? ~std::uint64_t{0} : rng();
    std::uint64_t r;
    const std::uint64_t q = rt::ext::DivWidePortable(hi, lo, d, &r);
    const rt::ext::Wide back = rt::ext::MulWidePortable(q, d);
    // Rebuilds hi:lo as q × d + r; if the low word wraps, the carry goes to the high word, e.g. lo
    // 2^64−1 plus r 1 gives 0 and adds one to hi.
    const std::uint64_t back_lo = back.lo + r;
    const std::uint64_t back_hi = back.hi + (back_lo < back.lo ? 1 : 0);
    ASSERT_TRUE(r < d && back_hi == hi && back_lo == lo)
        << std::hex << hi << ":" << lo << " / " << d << " gave " << q << " rest " << r;
  }
}

#if defined(__SIZEOF_INT128__)
TEST(WideIntegers, portable_helpers_agree_with_int128) {
  std::mt19937_64 rng(8);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t a = i % 5 == 0 ? ~std::uint64_t{0} : rng();
    // Shifting by i % 64 mixes in small operands; every fifth a and seventh b is all ones, the
    // largest product.
    const std::uint64_t b = i % 7 == 0 ? ~std::uint64_t{0} : rng() >> (i % 64);
    const rt::ext::Wide p = rt::ext::MulWidePortable(a, b);
    const rt::ext::Wide q = rt::ext::MulWide(a, b);
    ASSERT_TRUE(p.hi == q.hi && p.lo == q.lo) << std::hex << a << " * " << b;

    const std::uint64_t d = rng() | 0x8000000000000000;
    const std::uint64_t hi = rng() % d, lo = rng();
    std::uint64_t r1, r2;
    const std::uint64_t q1 = rt::ext::DivWidePortable(hi, lo, d, &r1);
    const std::uint64_t q2 = rt::ext::DivWide(hi, lo, d, &r2);
    ASSERT_TRUE(q1 == q2 && r1 == r2) << std::hex << hi << ":" << lo << " / " << d;
  }
}
#endif

}  // namespace
}  // namespace softtest
