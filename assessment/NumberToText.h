// An extended value to text in the general format with 15 significant digits. The templates'
// bodies are in NumberToTextWith.h, instantiated for both arithmetics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Arithmetics.h"
#include "runtime/Extended.h"

namespace bmi {

// The value as 0.d1d2d3… × 10^exponent. exponent 32767 marks an infinity, -32768 a NaN.
struct DecimalForm {
  char digits[32];  // count ASCII digits, the first never '0', no trailing zeros; then anything
  int count;        // 0 for zero, infinities and NaN
  std::int16_t exponent;
  bool negative;
};

inline constexpr std::int16_t kInfinityExponent = 32767;
inline constexpr std::int16_t kNaNExponent = -32768;

// Rounds the magnitude to 18 digits (ties to even) and then to 15 at the 16th digit, where a 5
// or more always rounds up.
template <rt::ExtendedArithmetic A>
DecimalForm DecimalFormWith(typename A::Value value);

// Writes the text of a decimal form into out, which holds at least 64 characters; returns its
// length. Fixed notation from 0.0001 up to but excluding 10^15, scientific otherwise.
std::size_t FormatDecimal(const DecimalForm& form, char decimal, char* out);

template <rt::ExtendedArithmetic A>
std::string NumberToTextWith(typename A::Value value, char decimal);

// A double's text, widened exactly to extended first.
template <rt::ExtendedArithmetic A>
std::string DoubleToTextWith(double value, char decimal);

#define BMI_DECLARE(A)                                             \
  extern template DecimalForm DecimalFormWith<A>(A::Value);        \
  extern template std::string NumberToTextWith<A>(A::Value, char); \
  extern template std::string DoubleToTextWith<A>(double, char);
BMI_FOR_EACH_ARITHMETIC(BMI_DECLARE)
#undef BMI_DECLARE

// With the process's DecimalSymbol. Cannot fail.
std::string NumberToText(rt::Extended value);

}  // namespace bmi
