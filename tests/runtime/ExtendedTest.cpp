// The program's arithmetic is the one its CPU is expected to have: the x87 unit on x86-64 and
// i686, the software arithmetic elsewhere (armhf, aarch64, riscv64, s390x). The expectation is
// the build's (BMI_HAS_X87, from the target processor), made apart from the code's own choice;
// the test's name says which arithmetic the target ran.
#include <gtest/gtest.h>

#include <type_traits>

#include "runtime/Extended.h"
#include "runtime/FpuFlags.h"
#include "runtime/HasX87.h"
#include "runtime/SoftArith.h"
#include "tests/support/X87Probe.h"

namespace {

class ProgramArithmetic : public ::testing::TestWithParam<bool> {};

TEST_P(ProgramArithmetic, is_the_one_the_target_cpu_is_expected_to_have) {
  const bool x87_expected = GetParam();
  EXPECT_EQ((!std::is_same_v<rt::Arith, rt::SoftArith>), x87_expected);

  // 1/3 to 64 bits on either arithmetic, not a long double that is a double (armhf): ...AAAB.
  rt::Arith::ClearFlags();
  const rt::Extended third = rt::Arith::Div(rt::Arith::FromInt64(1), rt::Arith::FromInt64(3));
  EXPECT_EQ(rt::Arith::Significand(third), 0xAAAAAAAAAAAAAAABu);
  EXPECT_EQ(rt::Arith::SignExponent(third), 0x3FFD);
  EXPECT_EQ(rt::Arith::Flags(), rt::kInexact);
#if BMI_HAS_X87
  // The hardware's own status word has the inexact flag only if the x87 unit divided.
  EXPECT_EQ((x87probe::PendingFlags() & rt::kInexact) != 0, x87_expected);
#endif
  rt::Arith::Reset();
}

INSTANTIATE_TEST_SUITE_P(TargetCpu, ProgramArithmetic, ::testing::Values(BMI_EXPECT_X87 != 0),
                         [](const auto& info) { return info.param ? "X87" : "Soft"; });

}  // namespace
