// Reads and sets the x87 unit directly, so that checks of the floating-point environment do not
// lean on the code under test. Shared by the tests and the fuzzer.
#pragma once

#include "runtime/HasX87.h"
#if BMI_HAS_X87

#include <cstdint>
#include <cstdlib>

namespace x87probe {

inline std::uint16_t ControlWord() {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

inline void SetControlWord(std::uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw)); }

// The six fault flags of the status word.
inline unsigned PendingFlags() {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=a"(sw));
  return sw & 0x3F;
}

// Whether the x87 unit here is an emulator's model, not the hardware: the 32-bit cross build runs
// its tests under qemu-i386 where the kernel runs no 32-bit programs, and says so in
// BMI_X87_EMULATED. qemu rounds loads to the precision setting and raises no denormal flag in
// comparisons, so answers taken from the hardware do not hold there.
inline bool X87IsEmulated() { return std::getenv("BMI_X87_EMULATED") != nullptr; }

inline void RaiseInexact() {
  long double x = 1.0L;
  asm volatile("" : "+m"(x));
  x /= 3.0L;
  asm volatile("" : "+m"(x));
}

}  // namespace x87probe

#endif
