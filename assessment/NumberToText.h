// An extended value to text in the general format with 15 significant digits.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "assessment/IntegerScaling.h"
#include "assessment/ScaleByPowerOfTen.h"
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

namespace detail {

// The digits of v < 10^9 as nine characters, two at a time in two independent halves: a chain of
// eighteen divisions by ten would cost more than the arithmetic before it.
inline void WriteNineDigits(std::uint32_t v, char* out) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const std::uint32_t head = v / 100000000;
  const std::uint32_t rest = v % 100000000;
  const std::uint32_t high = rest / 10000, low = rest % 10000;
  out[0] = static_cast<char>('0' + head);
  std::memcpy(out + 1, kPairs + 2 * (high / 100), 2);
  std::memcpy(out + 3, kPairs + 2 * (high % 100), 2);
  std::memcpy(out + 5, kPairs + 2 * (low / 100), 2);
  std::memcpy(out + 7, kPairs + 2 * (low % 100), 2);
}

}  // namespace detail

namespace detail {

// |value| × 10^k rounded to an integer, and again after a division by ten if that reached 10^18
// (exponent then goes up by one): the 18 digits of the decimal form.
template <class A>
std::uint64_t EighteenDigitsWith(typename A::Value value, int k, int& exponent) {
  const std::uint64_t significand = A::Significand(value);
  if constexpr (kIntegerScaling) {
    // On the integers: no floating-point state involved. A normal value scaled towards 10^17
    // stays in the normal range at every step. Unnormal encodings (no integer bit) are left to
    // the arithmetic, which treats them as invalid.
    if ((significand >> 63) != 0) {
      const Magnitude x{significand, (A::SignExponent(value) & 0x7FFF) - 16383};
      if (std::optional<std::uint64_t> n = RoundToInteger(Scale(x, k))) {
        if (*n < 1000000000000000000) return *n;
        const int lead = __builtin_clzll(*n);
        if (std::optional<std::uint64_t> m =
                RoundToInteger(Divide({*n << lead, 63 - lead}, MagnitudeOf(kSmallPowers[1])))) {
          ++exponent;
          return *m;
        }
      }
    }
  }
  typename A::Scope scope;
  const auto& p = PowersOfTen<A>::Get();
  typename A::Value x = A::RoundToInteger(ScaleByPowerOfTenWith<A>(A::Abs(value), k));
  if (!A::Less(x, p.small[18])) {
    x = A::RoundToInteger(A::Div(x, p.small[1]));
    ++exponent;
  }
  // Now 10^17 <= x < 10^18.
  return static_cast<std::uint64_t>(A::ToInt64(x));
}

}  // namespace detail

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

  // 2^e <= |value| < 2^(e+1); the count of leading zeros only matters for unnormal encodings.
  const int e = biased - 16383 - __builtin_clzll(significand);
  int exponent = static_cast<int>(std::floor(e * 0.30102999566398119521373889472449)) + 1;

  const std::uint64_t n = detail::EighteenDigitsWith<A>(value, 18 - exponent, exponent);

  char d[18];
  detail::WriteNineDigits(static_cast<std::uint32_t>(n / 1000000000), d);
  detail::WriteNineDigits(static_cast<std::uint32_t>(n % 1000000000), d + 9);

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
  std::memcpy(form.digits, d, sizeof d);  // one fixed copy is cheaper than count bytes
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

// A double's text. Loading a subnormal double (or a NaN) may raise a flag on x87, so only those
// are loaded inside a scope; every other double loads exactly and quietly.
template <class A>
std::string DoubleToTextWith(double value, char decimal) {
  if (std::fpclassify(value) == FP_SUBNORMAL || std::isnan(value)) {
    typename A::Scope scope;
    return NumberToTextWith<A>(A::FromDouble(value), decimal);
  }
  return NumberToTextWith<A>(A::FromDouble(value), decimal);
}

// With the process's DecimalSymbol. Cannot fail.
std::string NumberToText(rt::Extended value);

}  // namespace bmi
