// Text to an 80-bit extended value: which texts are numbers, and the exact value each denotes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "assessment/IntegerScaling.h"
#include "assessment/ScaleByPowerOfTen.h"
#include "runtime/Extended.h"
#include "runtime/FpuFlags.h"

namespace bmi {

// Raises EConvertError "'<text>' is not a valid floating point value", quoting text whole.
[[noreturn]] void ThrowNotANumber(std::string_view text);

namespace detail {

// How ReadEightDigits gets eight characters into one word with the first in the low byte: as
// loaded on a little-endian CPU, byte-reversed after the load on a big-endian one (one
// load-reversed instruction on s390x). A CPU of any other byte order reads no word: there the
// digits are read one at a time.
enum class DigitWordLoad { kAsLoaded, kByteReversed, kNone };
inline constexpr DigitWordLoad kDigitWordLoad =
    std::endian::native == std::endian::little ? DigitWordLoad::kAsLoaded
    : std::endian::native == std::endian::big  ? DigitWordLoad::kByteReversed
                                               : DigitWordLoad::kNone;

// Whether the eight characters at p are all ASCII digits, and if so their value: the usual
// eight-bytes-in-one-word method.
inline bool ReadEightDigits(const char* p, std::uint64_t& value) {
  if constexpr (kDigitWordLoad == DigitWordLoad::kNone) return false;
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (kDigitWordLoad == DigitWordLoad::kByteReversed) v = __builtin_bswap64(v);
  // Each byte 0x30 .. 0x39: high nibble 3, and adding 6 does not carry into it.
  if (((v & 0xF0F0F0F0F0F0F0F0) | (((v + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) !=
      0x3333333333333333) {
    return false;
  }
  v -= 0x3030303030303030;
  v = v * 10 + (v >> 8);  // pairs of digits in every other byte
  v = (((v & 0x000000FF000000FF) * (100 + (1000000ull << 32))) +
       (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32)))) >>
      32;
  value = v;
  return true;
}

// The accumulator past 2^63, where the extended fold takes over from the integer one. Out of
// line: only texts of 19 digits or more get here.
template <class A>
struct WideMantissa {
  bool engaged = false;
  int folds = 0;
  typename A::Value acc{};

  // From above 9 × 10^17, 4915 more folds pass the extended maximum (about 1.19 × 10^4932):
  // after 5000 the accumulator is an infinity with the overflow flag set, and further folds
  // change nothing. They are skipped, since the x87 unit is slow with infinities (a megabyte of
  // digits took a quarter of a second).
  [[gnu::noinline]] void Fold(std::uint64_t small, unsigned digit) {
    if (!engaged) {
      acc = A::FromInt64(static_cast<std::int64_t>(small));
      engaged = true;
    }
    if (folds == 5000) return;
    ++folds;
    acc = A::Add(A::Mul(acc, A::FromInt64(10)), A::FromInt64(digit));
  }
};

// An integer below 2^63 scaled by at most 10^±4900 stays within the normal extended range at
// every step: none can overflow, underflow or be invalid, and the scaling on the integers gives
// the arithmetic's bits.
inline constexpr std::int64_t kFaultFreeScale = 4900;

}  // namespace detail

// Accepts: spaces, one sign, digits with at most one decimal symbol (at least one digit or the
// symbol), an optional exponent (E or e, a sign, digits; reading stops once it reaches 500),
// spaces. Every mantissa digit is folded in with 64-bit rounding, then the value is scaled once
// by the combined power of ten. A value beyond the extended range makes the text invalid;
// anything below it becomes a denormal or zero. Runs in one pass over the text and allocates
// nothing unless it raises.
template <class A>
typename A::Value TextToNumberWith(std::string_view text, char decimal) {
  using Value = typename A::Value;
  // Most texts need no floating-point operation at all, so a caller's pending flag is cleared
  // only before the first one, or at the end.
  typename A::Scope scope(A::Scope::kDeferClearing);
  const char* p = text.data();
  const char* const end = p + text.size();
  auto digit_at = [&](const char* q) { return static_cast<unsigned>(*q - '0'); };

  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  // While the accumulator is an integer below 2^63 each fold is exact, so plain integer
  // arithmetic gives the very bits the rounded extended fold would. Once the wide accumulator
  // takes over, small holds a value past the limit, so one comparison decides each digit.
  constexpr std::uint64_t kExactBelow = (INT64_MAX - 9) / 10;
  std::uint64_t small = 0;
  detail::WideMantissa<A> wide;
  auto fold_run = [&] {
    // Eight digits at a time while no digit of them can reach the limit.
    std::uint64_t eight;
    while (end - p >= 8 && small < 10000000000 && detail::ReadEightDigits(p, eight)) {
      small = small * 100000000 + eight;
      p += 8;
    }
    for (; p != end; ++p) {
      const unsigned digit = digit_at(p);
      if (digit >= 10) break;
      if (small <= kExactBelow) {
        small = small * 10 + digit;
      } else {
        if (!wide.engaged) scope.ClearPending();
        wide.Fold(small, digit);
        small = UINT64_MAX;
      }
    }
  };

  const char* const integer_part = p;
  fold_run();
  bool mantissa_seen = p != integer_part;
  // 64 bits: a fraction longer than any int must not wrap the count.
  std::int64_t fraction_digits = 0;
  if (p != end && *p == decimal) {
    ++p;
    mantissa_seen = true;
    const char* const fraction_part = p;
    fold_run();
    fraction_digits = p - fraction_part;
  }
  if (!mantissa_seen) ThrowNotANumber(text);

  std::int64_t exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
    while (p != end && digit_at(p) < 10 && exponent < 500) exponent = exponent * 10 + digit_at(p++);
    if (exponent_negative) exponent = -exponent;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end) ThrowNotANumber(text);

  std::int64_t n = exponent - fraction_digits;
  Value value;
  if (detail::kIntegerScaling && !wide.engaged && n >= -detail::kFaultFreeScale &&
      n <= detail::kFaultFreeScale) {
    // The usual text. No fault is possible, so the scaling runs on the integers: no
    // floating-point operation, nothing raised.
    if (small == 0) {
      value = A::Zero();
    } else {
      const int lead = __builtin_clzll(small);
      const detail::Magnitude x = ScaleByPowerOfTenWith<detail::IntegerArith>(
          {small << lead, 63 - lead}, static_cast<std::int32_t>(n));
      value = A::FromBits(x.significand, static_cast<std::uint16_t>(x.exponent + 16383));
    }
    scope.NothingRaised();
  } else {
    if (!wide.engaged) scope.ClearPending();
    Value acc = wide.engaged ? wide.acc : A::FromInt64(static_cast<std::int64_t>(small));
    if (n < std::numeric_limits<std::int32_t>::min()) n = std::numeric_limits<std::int32_t>::min();
    value = ScaleByPowerOfTenWith<A>(acc, static_cast<std::int32_t>(n));
    const unsigned flags = A::Flags();
    scope.Found(flags);
    if (flags & (rt::kInvalid | rt::kOverflow)) ThrowNotANumber(text);
  }
  return negative ? A::Negate(value) : value;
}

// With the process's DecimalSymbol.
rt::Extended TextToNumber(std::string_view text);

}  // namespace bmi
