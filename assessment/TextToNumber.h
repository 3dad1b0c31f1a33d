// Text to an 80-bit extended value, and that value rounded to a double: which texts are numbers,
// and the exact value each denotes. Both are one conversion, in TextToNumber.cpp, instantiated
// there for both arithmetics.
#pragma once

#include <string_view>

#include "runtime/Arithmetics.h"
#include "runtime/Extended.h"

namespace bmi {

// The value of text read with the decimal symbol decimal, or EConvertError "'<text>' is not a
// valid floating point value" quoting text whole (DecimalText.h).
//
// A number is: spaces (character 32 only), one optional sign, a mantissa of digits with at most
// one decimal symbol and at least a digit or the symbol, an optional exponent (E or e, an
// optional sign, digits; no digits count as 0), spaces. The exponent's digits are read only
// while it is below 500: every exponent up to 4999 is read whole, leading zeros and all, while
// one of 5000 or more leaves a digit over and the text is none, whatever its mantissa and sign.
//
// Its value: every mantissa digit folded in with 64-bit rounding, then one scaling by ten to
// the exponent less the fraction digits (ScaleByPowerOfTen.h). A value beyond the extended range
// (about 1.19e4932) makes the text none; one below it becomes a denormal or zero. Nothing is
// rounded to a double here: 1e500 is returned as it is. With decimal '.':
//
//   " 1.75 ", "+1.75", "175e-2", "1.75E+0"   1.75
//   "5.", "5e", "5e+", "5e-"                 5
//   ".", "+.", ".e5"                         0
//   "-0", "-."                               -0
//   "007", "1e0500"                          7, 1e500 (leading zeros count for nothing)
//   "1e4932"                                 1e4932, far beyond a double
//   "1e-4999", "0e4999"                      0
//   "5895.3198493031"                        B83A8F0D26C3B400 × 2^(12 − 63), the nearest
//   "1e4933", "1e4999"                       none: beyond the extended range
//   "1e5000", "1e-5000", "0e5000"            none: reading stops at 500, a 0 is left over
//   "", " ", "+", "e5", "- 5", "1,75", "1.7.5", "1.75 kg", "\t1.75", "0x10", "INF", "NAN"  none
template <rt::ExtendedArithmetic A>
typename A::Value TextToNumberWith(std::string_view text, char decimal);

// TextToNumberWith's value rounded to a double (to nearest, ties to even): EConvertError as
// there, and EOverflow "Floating point overflow" from (2 − 2^−53) × 2^1023 (about
// 1.797693134862315808e308) on. Below the normal range it becomes a subnormal or zero, silently.
// The value is rounded twice, to 64 bits and then to 53, so a long text can miss the nearest
// double; one of at most three integer and four fraction digits, with no exponent, never does.
//
//   "1.75"                        1.75
//   "5895.3198493031"             5895.3198493030995 (the nearest is 5895.3198493031)
//   "1.7976931348623157e308"      the largest double
//   "1.7976931348623159e308"      EOverflow, as "1e309" and "1e500"
//   "2.4703282292062328e-324"     4.9406564584124654e-324, the least subnormal
//   "2.4703282292062327e-324"     0, as "1e-400"; "-1e-400" gives -0
template <rt::ExtendedArithmetic A>
double TextToDoubleWith(std::string_view text, char decimal);

#define BMI_DECLARE(A)                                                  \
  extern template A::Value TextToNumberWith<A>(std::string_view, char); \
  extern template double TextToDoubleWith<A>(std::string_view, char);
BMI_FOR_EACH_ARITHMETIC(BMI_DECLARE)
#undef BMI_DECLARE

// With the process's DecimalSymbol and arithmetic.
rt::Extended TextToNumber(std::string_view text);
double TextToDouble(std::string_view text);

}  // namespace bmi
