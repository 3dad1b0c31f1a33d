// Text to an 80-bit extended value: which texts are numbers, and the exact value each denotes.
// The template's body is in TextToNumberWith.h, instantiated for both arithmetics.
#pragma once

#include <string_view>

#include "runtime/Arithmetics.h"
#include "runtime/Extended.h"

namespace bmi {

// Raises EConvertError "'<text>' is not a valid floating point value", quoting text whole.
[[noreturn]] void ThrowNotANumber(std::string_view text);

// Reads the text as ReadDecimalText (DecimalText.h) does, then folds every mantissa digit in with
// 64-bit rounding and scales the value once by the combined power of ten. A value beyond the
// extended range makes the text invalid (EConvertError); anything below it becomes a denormal or
// zero.
template <rt::ExtendedArithmetic A>
typename A::Value TextToNumberWith(std::string_view text, char decimal);

#define BMI_DECLARE(A) extern template A::Value TextToNumberWith<A>(std::string_view, char);
BMI_FOR_EACH_ARITHMETIC(BMI_DECLARE)
#undef BMI_DECLARE

// With the process's DecimalSymbol.
rt::Extended TextToNumber(std::string_view text);

}  // namespace bmi
