/*
 * Maps fault flags to one thrown error, testing invalid operation before zero division; otherwise
 * it throws overflow.
 */
#include "assessment/ArithmeticError.h"

#include "runtime/Exception.h"

namespace bmi {

void ThrowArithmeticError(unsigned flags) {
  if (flags & rt::kInvalid) throw rt::EInvalidOp("Invalid floating point operation");
  if (flags & rt::kZeroDivide) throw rt::EZeroDivide("Floating point division by zero");
  throw rt::EOverflow("Floating point overflow");
}

}  // namespace bmi
