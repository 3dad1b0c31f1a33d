// The error that the fault flags of an arithmetic step call for, for every step of the
// assessment alike (the rounding of a text's value to a double, the quotient and its rounding).
#pragma once

#include "runtime/FpuFlags.h"

namespace bmi {

// EInvalidOp "Invalid floating point operation", else EZeroDivide "Floating point division by
// zero", else EOverflow "Floating point overflow": the first of those faults that flags hold.
// Out of line: one copy of the throws, not one at every check, keeps the tables that an
// error's unwinding searches short.
[[noreturn]] void ThrowArithmeticError(unsigned flags);

// Raises as ThrowArithmeticError when flags hold an invalid operation, a division by zero or an
// overflow; underflow, a denormal operand and an inexact result are silent. So
// kZeroDivide | kOverflow raises EZeroDivide, and kUnderflow | kInexact returns.
inline void RaiseArithmeticError(unsigned flags) {
  if (flags & (rt::kInvalid | rt::kZeroDivide | rt::kOverflow)) ThrowArithmeticError(flags);
}

}  // namespace bmi
