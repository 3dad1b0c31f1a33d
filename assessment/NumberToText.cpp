// The decimal form of a value (its 15 digits and exponent) on the integers where the value is
// normal, by the arithmetic otherwise, and its text.
#include "assessment/NumberToText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "assessment/IntegerScaling.h"
#include "assessment/NumberSettings.h"
#include "assessment/ScaleByPowerOfTen.h"
#include "runtime/ExtendedArithmetic.h"
#include "runtime/ExtendedFormat.h"

namespace bmi {

namespace {

using detail::IntegerArith;
using detail::kIntegerScaling;
using detail::RoundToInteger;

// The value as 0.d1d2d3… × 10^exponent. exponent 32767 marks an infinity, -32768 a NaN.
struct DecimalForm {
  char digits[32];  // count ASCII digits, the first never '0', no trailing zeros; then anything
  int count;        // 0 for zero, infinities and NaN
  std::int16_t exponent;
  bool negative;
};

inline constexpr std::int16_t kInfinityExponent = 32767;
inline constexpr std::int16_t kNaNExponent = -32768;

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of v < 10^8 as eight characters, two at a time in two independent halves: a chain
// of divisions by ten would cost more than the arithmetic before it.
inline void WriteEightDigits(std::uint32_t v, char* out) {
  const std::uint32_t high = v / 10000, low = v % 10000;
  std::memcpy(out, kDigitPairs + 2 * (high / 100), 2);
  std::memcpy(out + 2, kDigitPairs + 2 * (high % 100), 2);
  std::memcpy(out + 4, kDigitPairs + 2 * (low / 100), 2);
  std::memcpy(out + 6, kDigitPairs + 2 * (low % 100), 2);
}

// The magnitude significand × 2^(biased − 16383 − 63) times 10^k, rounded to an integer, and
// again after a division by ten if that reached 10^18 (exponent then goes up by one): the 18
// digits of the decimal form.
template <rt::ExtendedArithmetic A>
std::uint64_t EighteenDigitsWith(std::uint64_t significand, int biased, int k, int& exponent) {
  if constexpr (kIntegerScaling) {
    // On the integers: no floating-point state involved. A normal value scaled towards 10^17
    // stays in the normal range at every step. Unnormal encodings (no integer bit) are left to
    // the arithmetic, which treats them as invalid.
    if ((significand >> 63) != 0) {
      using I = IntegerArith;
      const auto& ten = PowersOfTen<I>::Get().small[1];
      if (std::optional<std::uint64_t> n = RoundToInteger(ScaleByPowerOfTenWith<I>(
              I::FromBits(significand, static_cast<std::uint16_t>(biased)), k))) {
        if (*n < 1000000000000000000) return *n;
        const int lead = __builtin_clzll(*n);
        if (std::optional<std::uint64_t> m = RoundToInteger(I::Div({*n << lead, 63 - lead}, ten))) {
          ++exponent;
          return *m;
        }
      }
    }
  }
  typename A::Scope scope;
  const auto& p = PowersOfTen<A>::Get();
  const auto magnitude = A::FromBits(significand, static_cast<std::uint16_t>(biased));
  typename A::Value x = A::RoundToInteger(ScaleByPowerOfTenWith<A>(magnitude, k));
  if (!A::Less(x, p.small[18])) {
    x = A::RoundToInteger(A::Div(x, p.small[1]));
    ++exponent;
  }
  // Now 10^17 <= x < 10^18.
  return static_cast<std::uint64_t>(A::ToInt64(x));
}

// Rounds the magnitude to 18 digits (ties to even) and then to 15 at the 16th digit, where a 5
// or more always rounds up. From the value's fields: the arithmetic is needed only for
// encodings that no double widens to.
template <rt::ExtendedArithmetic A>
DecimalForm DecimalFormOfFields(std::uint64_t significand, std::uint16_t se) {
  DecimalForm form{};
  const int biased = se & rt::ext::kExponentMask;
  // All ones first: with no significand bit at all it is still an infinity.
  if (biased == rt::ext::kExponentMask) {
    const bool nan = (significand >> 63) != 0 && (significand << 1) != 0;
    form.exponent = nan ? kNaNExponent : kInfinityExponent;
    form.negative = !nan && (se & rt::ext::kSignBit) != 0;
    return form;
  }
  if (biased == 0 || significand == 0) return form;  // zeros and extended denormals
  form.negative = (se & rt::ext::kSignBit) != 0;

  // 2^e <= |value| < 2^(e+1); the count of leading zeros only matters for unnormal encodings.
  // floor(e × log10 2) in fixed point, exact for |e| < 17000.
  const std::int64_t e = biased - rt::ext::kBias - __builtin_clzll(significand);
  int exponent = static_cast<int>((e * 1292913986) >> 32) + 1;

  const std::uint64_t n = EighteenDigitsWith<A>(significand, biased, 18 - exponent, exponent);

  // The cut at the 16th digit; a carry out of the 15th leaves the single digit 1.
  std::uint64_t q = n / 1000 + (n % 1000 >= 500 ? 1 : 0);
  if (q == 1000000000000000) {
    q = 100000000000000;
    ++exponent;
  }
  // Fifteen digits, the first never 0, after a leading 0 from the first group of eight.
  char d[16];
  WriteEightDigits(static_cast<std::uint32_t>(q / 100000000), d);
  WriteEightDigits(static_cast<std::uint32_t>(q % 100000000), d + 8);
  int count = 15;
  while (d[count] == '0') --count;
  std::memcpy(form.digits, d + 1, 15);  // one fixed copy is cheaper than count bytes
  form.count = count;
  form.exponent = static_cast<std::int16_t>(exponent);
  return form;
}

// Writes the text of a decimal form into out, which holds at least 64 characters; returns its
// length.
std::size_t FormatDecimal(const DecimalForm& form, char decimal, char* out) {
  char* o = out;
  if (form.exponent == kNaNExponent) {
    std::memcpy(o, "NAN", 3);
    return 3;
  }
  if (form.exponent == kInfinityExponent) {
    if (form.negative) *o++ = '-';
    std::memcpy(o, "INF", 3);
    return static_cast<std::size_t>(o + 3 - out);
  }
  if (form.count == 0) {
    *o = '0';
    return 1;
  }
  if (form.negative) *o++ = '-';
  const int e = form.exponent;
  const char* digits = form.digits;
  const int count = form.count;
  if (e > 15 || e < -3) {
    *o++ = digits[0];
    if (count > 1) {
      *o++ = decimal;
      std::memcpy(o, digits + 1, 16);  // fixed copies; out has room for them
      o += count - 1;
    }
    *o++ = 'E';
    int power = e - 1;
    if (power < 0) {
      *o++ = '-';
      power = -power;
    }
    char reversed[8];
    int len = 0;
    do {
      reversed[len++] = static_cast<char>('0' + power % 10);
      power /= 10;
    } while (power != 0);
    while (len > 0) *o++ = reversed[--len];
  } else if (e >= 1) {
    const int whole = count < e ? count : e;
    std::memcpy(o, digits, 16);  // fixed copies; out has room for them
    o += whole;
    for (int i = whole; i < e; ++i) *o++ = '0';
    if (count > e) {
      *o++ = decimal;
      std::memcpy(o, digits + e, 16);
      o += count - e;
    }
  } else {
    *o++ = '0';
    *o++ = decimal;
    for (int i = 0; i < -e; ++i) *o++ = '0';
    std::memcpy(o, digits, 16);
    o += count;
  }
  return static_cast<std::size_t>(o - out);
}

std::string TextOf(const DecimalForm& form, char decimal) {
  char buffer[64];
  return std::string(buffer, FormatDecimal(form, decimal, buffer));
}

}  // namespace

template <rt::ExtendedArithmetic A>
std::string NumberToTextWith(typename A::Value value, char decimal) {
  return TextOf(DecimalFormOfFields<A>(A::Significand(value), A::SignExponent(value)), decimal);
}

template <rt::ExtendedArithmetic A>
std::string DoubleToTextWith(double value, char decimal) {
  const rt::ExtendedBits widened = rt::WidenedDouble(value);
  return TextOf(DecimalFormOfFields<A>(widened.significand, widened.sign_exponent), decimal);
}

#define BMI_INSTANTIATE(A)                                  \
  template std::string NumberToTextWith<A>(A::Value, char); \
  template std::string DoubleToTextWith<A>(double, char);
BMI_FOR_EACH_ARITHMETIC(BMI_INSTANTIATE)
#undef BMI_INSTANTIATE

std::string NumberToText(rt::Extended value) {
  return NumberToTextWith<rt::Arith>(value, DecimalSymbol);
}

std::string DoubleToText(double value) { return DoubleToTextWith<rt::Arith>(value, DecimalSymbol); }

}  // namespace bmi
