// The BMI assessment without a window, from the weight and height texts to the BMI, its text and
// the verdict, or to the first error met. The window runs it in its two parts: ComputeBmi behind
// ComputeBMI, AssessmentOf for what Button1Click writes. Instantiated for both arithmetics in
// Assessment.cpp.
#pragma once

#include <string>
#include <string_view>

#include "runtime/Arithmetics.h"

namespace bmi {

// weight ÷ height², both steps in extended precision, rounded once to a double. A zero square
// raises EZeroDivide (EInvalidOp when the weight is zero too); a quotient beyond the double range
// raises EOverflow; one below the normal range becomes a subnormal or zero, silently. The square
// of a double never overflows nor underflows in extended precision:
//
//   70, 1.75       22.857142857142858
//   58.88, 1.6     23 exactly (in double arithmetic 22.999999999999996)
//   84.64, 1.84    24.999999999999996 (in double arithmetic 25)
//   70, 0          EZeroDivide; 0, 0 and -0, 0 give EInvalidOp
//   70, 1e-200     EOverflow: the square, about 1e-400, is no zero
//   70, 1e200      0
template <rt::ExtendedArithmetic A>
double BodyMassIndexWith(double weight, double height);

// The BMI of two texts: the weight converted to a double (TextToDoubleWith) before the height,
// then BodyMassIndexWith. The first error met leaves at once, so a weight that is no number
// or too large is reported whatever the height says:
//
//   "70", "1.75"      22.857142857142858
//   "abc", "0"        EConvertError "'abc' is not a valid floating point value"
//   "1e309", "xyz"    EOverflow, the weight's
//   "70", "xyz"       EConvertError "'xyz' is not a valid floating point value"
//   "70", "1e-400"    EZeroDivide: the height rounds to zero; "1e-400", "1e-400" EInvalidOp
template <rt::ExtendedArithmetic A>
double ComputeBmiWith(std::string_view weight_text, std::string_view height_text, char decimal);

// What a BMI shows: its text (NumberToText.h) and the verdict of its band (Verdict.h), chosen by
// the double and not by its text. Cannot fail. 24.999999999999996 shows "25" and band 3's verdict.
struct Assessment {
  double bmi;
  std::string bmi_text;
  std::string_view verdict;
};

template <rt::ExtendedArithmetic A>
Assessment AssessmentOfWith(double bmi, char decimal);

// The whole assessment: AssessmentOfWith(ComputeBmiWith(...)).
template <rt::ExtendedArithmetic A>
Assessment AssessWith(std::string_view weight_text, std::string_view height_text, char decimal);

#define BMI_DECLARE(A)                                                                \
  extern template double BodyMassIndexWith<A>(double, double);                        \
  extern template double ComputeBmiWith<A>(std::string_view, std::string_view, char); \
  extern template Assessment AssessmentOfWith<A>(double, char);                       \
  extern template Assessment AssessWith<A>(std::string_view, std::string_view, char);
BMI_FOR_EACH_ARITHMETIC(BMI_DECLARE)
#undef BMI_DECLARE

// With the process's DecimalSymbol and arithmetic; Assess is AssessmentOf(ComputeBmi(...)).
double ComputeBmi(std::string_view weight_text, std::string_view height_text);
Assessment AssessmentOf(double bmi);
Assessment Assess(std::string_view weight_text, std::string_view height_text);

}  // namespace bmi
