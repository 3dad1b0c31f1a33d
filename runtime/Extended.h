// The extended arithmetic the program runs on, chosen at build time: the x87 unit where the CPU
// has one, the software implementation elsewhere (or when BMI_SOFT_EXTENDED asks for it).
#pragma once

#if defined(BMI_SOFT_EXTENDED) || !(defined(__x86_64__) || defined(__i386__))
#include "runtime/SoftArith.h"
namespace rt {
using Arith = SoftArith;
}
#else
#include "runtime/X87Arith.h"
namespace rt {
using Arith = X87Arith;
}
#endif

namespace rt {
using Extended = Arith::Value;

// Start-up settings of the floating-point environment, and the reset after an arithmetic error.
inline void ResetFloatingPoint() { Arith::Reset(); }
}  // namespace rt
