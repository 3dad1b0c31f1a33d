// The floating-point environment on the x87 unit: the conversions and the assessment run under
// their own settings and hand the caller back its control word with no pending flag; the reset
// after an arithmetic error restores the start-up settings.
#include "runtime/HasX87.h"
#if BMI_HAS_X87

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "runtime/Extended.h"
#include "runtime/X87Arith.h"
#include "tests/support/X87Probe.h"

namespace {

using x87probe::PendingFlags;
using x87probe::RaiseInexact;
std::uint16_t HardwareControlWord() { return x87probe::ControlWord(); }
void SetHardwareControlWord(std::uint16_t cw) { x87probe::SetControlWord(cw); }

constexpr std::uint16_t kLinuxStartUp = 0x037F;

struct CallerSettings {
  const char* name;
  std::uint16_t control_word;
};

const CallerSettings kCallers[] = {
    {"start-up settings", 0x037F},
    {"53-bit precision", 0x027F},
    {"24-bit precision", 0x007F},
    {"rounding up", 0x0B7F},
    {"rounding down", 0x077F},
    {"rounding toward zero", 0x0F7F},
    {"faults unmasked as on Windows", 0x1332},
};

class X87ArithTest : public ::testing::Test {
 protected:
  void TearDown() override {
    asm volatile("fnclex");
    SetHardwareControlWord(kLinuxStartUp);
  }
};

TEST_F(X87ArithTest, a_scope_computes_with_64_bits_to_nearest_whatever_the_caller_set) {
  for (const CallerSettings& caller : kCallers) {
    SCOPED_TRACE(caller.name);
    SetHardwareControlWord(caller.control_word);
    const std::uint16_t before = HardwareControlWord();  // bit 6 always reads as set
    {
      rt::X87Arith::Scope scope;
      EXPECT_EQ(HardwareControlWord() & 0x0F3F, kLinuxStartUp & 0x0F3F);
      // 1/3 to 64 bits, to nearest: ...AAAB; 53-bit precision or rounding down would differ.
      const long double third =
          rt::X87Arith::Div(rt::X87Arith::FromInt64(1), rt::X87Arith::FromInt64(3));
      EXPECT_EQ(rt::X87Arith::Significand(third), 0xAAAAAAAAAAAAAAABu);
      EXPECT_EQ(rt::X87Arith::SignExponent(third), 0x3FFD);
      // Zero divided by zero must leave a flag, not a trap, even for a caller with faults on.
      rt::X87Arith::Div(rt::X87Arith::Zero(), rt::X87Arith::Zero());
      EXPECT_NE(PendingFlags() & 0x01, 0u);
    }
    EXPECT_EQ(HardwareControlWord(), before);
    EXPECT_EQ(PendingFlags(), 0u);
    SetHardwareControlWord(kLinuxStartUp);
  }
}

TEST_F(X87ArithTest, a_scope_clears_a_flag_the_caller_left_pending) {
  RaiseInexact();
  ASSERT_NE(PendingFlags(), 0u);
  rt::X87Arith::Scope scope;
  EXPECT_EQ(PendingFlags(), 0u);
}

TEST_F(X87ArithTest, an_error_leaving_a_scope_still_restores_the_caller_settings) {
  SetHardwareControlWord(0x0B7F);
  try {
    rt::X87Arith::Scope scope;
    const long double huge = rt::X87Arith::FromBits(0xFFFFFFFFFFFFFFFF, 0x7FFE);
    rt::X87Arith::Mul(huge, huge);
    ASSERT_NE(PendingFlags() & 0x08, 0u);
    throw std::runtime_error("leaving");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(HardwareControlWord(), 0x0B7F);
  EXPECT_EQ(PendingFlags(), 0u);
}

TEST_F(X87ArithTest, reset_gives_the_start_up_control_word_with_clear_flags) {
  SetHardwareControlWord(0x0F7F);
  RaiseInexact();
  ASSERT_NE(PendingFlags(), 0u);
  rt::ResetFloatingPoint();
  EXPECT_EQ(HardwareControlWord(), kLinuxStartUp);
  EXPECT_EQ(PendingFlags(), 0u);
}

}  // namespace

#endif
