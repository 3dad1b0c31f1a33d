// An extended value to text in the general format with 15 significant digits.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "assessment/ScaleByPowerOfTen.h"
#include "runtime/Extended.h"

namespace bmi {

// The value as 0.d1d2d3… × 10^exponent. exponent 32767 marks an infinity, -32768 a NaN.
struct DecimalForm {
  char digits[19];  // at most 18 ASCII digits, the first never '0', no trailing zeros
  int count;        // 0 for zero, infinities and NaN
  std::int16_t exponent;
  bool negative;
};

inline constexpr std::int16_t kInfinityExponent = 32767;
inline constexpr std::int16_t kNaNExponent = -32768;

// Rounds the magnitude to 18 digits (ties to even) and then to 15 at the 16th digit, where a 5
// or more always rounds up.
template <class A>
DecimalForm DecimalFormWith(typename A::Value value) {
  DecimalForm form{};
  const std::uint16_t se = A::SignExponent(value);
  const int biased = se & 0x7FFF;
  const std::uint64_t significand = A::Significand(value);
  // All ones first: with no significand bit at all it is still an infinity.
  if (biased == 0x7FFF) {
    const bool nan = (significand >> 63) != 0 && (significand << 1) != 0;
    form.exponent = nan ? kNaNExponent : kInfinityExponent;
    form.negative = !nan && (se & 0x8000) != 0;
    return form;
  }
  if (biased == 0 || significand == 0) return form;  // zeros and extended denormals
  form.negative = (se & 0x8000) != 0;
  typename A::Scope scope;

  // 2^e <= |value| < 2^(e+1); the count of leading zeros only matters for unnormal encodings.
  const int e = biased - 16383 - __builtin_clzll(significand);
  int exponent = static_cast<int>(std::floor(e * 0.30102999566398119521373889472449)) + 1;

  const auto& p = PowersOfTen<A>::Get();
  typename A::Value x = A::RoundToInteger(ScaleByPowerOfTenWith<A>(A::Abs(value), 18 - exponent));
  if (!A::Less(x, p.small[18])) {
    x = A::Div(x, p.small[1]);
    ++exponent;
  }
  x = A::RoundToInteger(x);
  // Now 10^17 <= x < 10^18: exactly 18 digits.
  std::uint64_t n = static_cast<std::uint64_t>(A::ToInt64(x));

  char d[18];
  for (int i = 17; i >= 0; --i) {
    d[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }

  int count = 15;
  if (d[15] >= '5') {
    int i = 14;
    while (i >= 0 && d[i] == '9') --i;  // nines that carry become trailing zeros
    if (i < 0) {
      d[0] = '1';
      count = 1;
      ++exponent;
    } else {
      ++d[i];
      count = i + 1;
    }
  }
  while (count > 0 && d[count - 1] == '0') --count;
  for (int i = 0; i < count; ++i) form.digits[i] = d[i];
  form.count = count;
  form.exponent = static_cast<std::int16_t>(exponent);
  return form;
}

// Writes the text of a decimal form into out, which holds at least 64 characters; returns its
// length. Fixed notation from 0.0001 up to but excluding 10^15, scientific otherwise.
std::size_t FormatDecimal(const DecimalForm& form, char decimal, char* out);

template <class A>
std::string NumberToTextWith(typename A::Value value, char decimal) {
  char buffer[64];
  return std::string(buffer, FormatDecimal(DecimalFormWith<A>(value), decimal, buffer));
}

// With the process's DecimalSymbol. Cannot fail.
std::string NumberToText(rt::Extended value);

}  // namespace bmi
