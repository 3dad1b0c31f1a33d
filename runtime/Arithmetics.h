// Every implementation of the extended arithmetic this CPU can run: the software one always,
// the x87 unit where there is one. The templates over an arithmetic are instantiated for each.
#pragma once

#include "runtime/ExtendedArithmetic.h"
#include "runtime/HasX87.h"
#include "runtime/SoftArith.h"

#if BMI_HAS_X87
#include "runtime/X87Arith.h"
#define BMI_FOR_EACH_ARITHMETIC(X) X(rt::SoftArith) X(rt::X87Arith)
#else
#define BMI_FOR_EACH_ARITHMETIC(X) X(rt::SoftArith)
#endif
