// Text to an 80-bit extended value: which texts are numbers, and the exact value each denotes.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "assessment/ScaleByPowerOfTen.h"
#include "runtime/Extended.h"
#include "runtime/FpuFlags.h"

namespace bmi {

// Raises EConvertError "'<text>' is not a valid floating point value", quoting text whole.
[[noreturn]] void ThrowNotANumber(std::string_view text);

// Accepts: spaces, one sign, digits with at most one decimal symbol (at least one digit or the
// symbol), an optional exponent (E or e, a sign, digits; reading stops once it reaches 500),
// spaces. Every mantissa digit is folded in with 64-bit rounding, then the value is scaled once
// by the combined power of ten. A value beyond the extended range makes the text invalid;
// anything below it becomes a denormal or zero. Runs in one pass over the text and allocates
// nothing unless it raises.
template <class A>
typename A::Value TextToNumberWith(std::string_view text, char decimal) {
  using Value = typename A::Value;
  typename A::Scope scope;
  const char* p = text.data();
  const char* const end = p + text.size();
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };

  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  // While the accumulator is an integer below 2^63 each fold is exact, so plain integer
  // arithmetic gives the very bits the rounded extended fold would; the extended fold takes
  // over from there.
  std::int64_t small_acc = 0;
  bool wide = false;
  Value acc{};
  const Value ten = A::FromInt64(10);
  // From above 9 × 10^17, 4915 more folds pass the extended maximum (about 1.19 × 10^4932): after
  // 5000 the accumulator is an infinity with the overflow flag set, and further folds change
  // nothing. They are skipped, since the x87 unit is slow with infinities (a megabyte of digits
  // took a quarter of a second).
  int wide_folds = 0;
  auto fold = [&](char c) {
    const int digit = c - '0';
    if (!wide) {
      if (small_acc <= (std::numeric_limits<std::int64_t>::max() - 9) / 10) {
        small_acc = small_acc * 10 + digit;
        return;
      }
      acc = A::FromInt64(small_acc);
      wide = true;
    }
    if (wide_folds == 5000) return;
    ++wide_folds;
    acc = A::Add(A::Mul(acc, ten), A::FromInt64(digit));
  };

  bool mantissa_seen = false;
  while (p != end && is_digit(*p)) {
    fold(*p++);
    mantissa_seen = true;
  }
  // 64 bits: a fraction longer than any int must not wrap the count.
  std::int64_t fraction_digits = 0;
  if (p != end && *p == decimal) {
    ++p;
    mantissa_seen = true;
    while (p != end && is_digit(*p)) {
      fold(*p++);
      ++fraction_digits;
    }
  }
  if (!mantissa_seen) ThrowNotANumber(text);

  std::int64_t exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
    while (p != end && is_digit(*p) && exponent < 500) exponent = exponent * 10 + (*p++ - '0');
    if (exponent_negative) exponent = -exponent;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end) ThrowNotANumber(text);

  if (!wide) acc = A::FromInt64(small_acc);
  std::int64_t n = exponent - fraction_digits;
  if (n < std::numeric_limits<std::int32_t>::min()) n = std::numeric_limits<std::int32_t>::min();
  Value value = ScaleByPowerOfTenWith<A>(acc, static_cast<std::int32_t>(n));
  if (A::Flags() & (rt::kInvalid | rt::kOverflow)) ThrowNotANumber(text);
  return negative ? A::Negate(value) : value;
}

// With the process's DecimalSymbol.
rt::Extended TextToNumber(std::string_view text);

}  // namespace bmi
