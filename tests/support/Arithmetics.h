// The extended arithmetics a typed test runs on: the x87 unit wherever the CPU has one (whatever
// the build runs itself), and the software arithmetic everywhere.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "runtime/SoftArith.h"
#if defined(__x86_64__) || defined(__i386__)
#include "runtime/X87Arith.h"
#define BMI_TEST_X87 1
#endif

namespace bmi::test {

using Arithmetics = ::testing::Types<
#if defined(BMI_TEST_X87)
    rt::X87Arith,
#endif
    rt::SoftArith>;

// "X87" and "Soft" in the test names, rather than 0 and 1.
class ArithmeticName {
 public:
  template <class A>
  static std::string GetName(int) {
#if defined(BMI_TEST_X87)
    if (std::is_same_v<A, rt::X87Arith>) return "X87";
#endif
    return "Soft";
  }
};

}  // namespace bmi::test
