// The extended arithmetic the program runs on, chosen at build time: the x87 unit where the CPU
// has one, the software implementation elsewhere.
#pragma once

#include "runtime/HasX87.h"
#if BMI_HAS_X87
#include "runtime/X87Arith.h"
namespace rt {
using Arith = X87Arith;
}
#else
#include "runtime/SoftArith.h"
namespace rt {
using Arith = SoftArith;
}
#endif

namespace rt {
using Extended = Arith::Value;

// Start-up settings of the floating-point environment, and the reset after an arithmetic error.
inline void ResetFloatingPoint() { Arith::Reset(); }
}  // namespace rt
