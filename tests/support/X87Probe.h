// Reads and sets the x87 unit directly, so that checks of the floating-point environment do not
// lean on the code under test. Shared by the tests and the fuzzer.
#pragma once

#include "runtime/HasX87.h"
#if BMI_HAS_X87

#include <cstdint>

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

inline void RaiseInexact() {
  long double x = 1.0L;
  asm volatile("" : "+m"(x));
  x /= 3.0L;
  asm volatile("" : "+m"(x));
}

}  // namespace x87probe

#endif
