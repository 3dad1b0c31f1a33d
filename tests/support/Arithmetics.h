// The extended arithmetics a typed test runs on: the x87 unit wherever the CPU has one (whatever
// the build runs itself), and the software arithmetic everywhere.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "runtime/HasX87.h"
#include "runtime/SoftArith.h"
#if BMI_HAS_X87
#include "runtime/X87Arith.h"
#endif

namespace bmi::test {

using Arithmetics = ::testing::Types<
#if BMI_HAS_X87
    rt::X87Arith,
#endif
    rt::SoftArith>;

// "X87" and "Soft" in the test names, rather than 0 and 1.
class ArithmeticName {
 public:
  template <class A>
  static std::string GetName(int) {
#if BMI_HAS_X87
    if (std::is_same_v<A, rt::X87Arith>) return "X87";
#endif
    return "Soft";
  }
};

}  // namespace bmi::test
