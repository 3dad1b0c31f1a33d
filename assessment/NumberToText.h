// An extended value to text in the general format with 15 significant digits, in
// NumberToText.cpp, instantiated there for both arithmetics. Cannot fail.
#pragma once

#include <string>

#include "runtime/Arithmetics.h"
#include "runtime/Extended.h"

namespace bmi {

// The value rounded twice, to 18 digits (ties to even) and then to 15 at the 16th digit, where a
// 5 or more always rounds up; written with decimal as the decimal symbol, in fixed notation from
// 0.0001 up to but excluding 10^15 and in scientific notation otherwise. Never a thousands
// separator, a trailing zero in a fraction, a "+" or an exponent with leading zeros; at most 23
// characters (22 for a double). With decimal '.':
//
//   22.857142857142858    "22.8571428571429"
//   24.44444444444445     "24.4444444444445": exactly 24.44444444444444997…, raised at the 16th
//   0.30000000000000004   "0.3"
//   -22.5, 100            "-22.5", "100"
//   0, -0                 "0"
//   0.0001, 0.00001       "0.0001", "1E-5"
//   999999999999999.9     "1E15": the nines carry into a new leading digit
//   1234567890123456      "1.23456789012346E15"
//   the largest double    "1.79769313486232E308"
//   the least subnormal   "4.94065645841247E-324"
//   +inf, -inf, any NaN   "INF", "-INF", "NAN"
//
// and 0.00000015 with decimal ',' gives "1,5E-7".
template <rt::ExtendedArithmetic A>
std::string NumberToTextWith(typename A::Value value, char decimal);

// The same for a double, widened exactly to extended first.
template <rt::ExtendedArithmetic A>
std::string DoubleToTextWith(double value, char decimal);

#define BMI_DECLARE(A)                                             \
  extern template std::string NumberToTextWith<A>(A::Value, char); \
  extern template std::string DoubleToTextWith<A>(double, char);
BMI_FOR_EACH_ARITHMETIC(BMI_DECLARE)
#undef BMI_DECLARE

// With the process's DecimalSymbol and arithmetic.
std::string NumberToText(rt::Extended value);
std::string DoubleToText(double value);

}  // namespace bmi
