// The reading of a number's text, before any arithmetic: which texts are numbers, and what each
// says (sign, mantissa digits, exponent), or the error for a text that is none. TextToNumber
// then scales what was read.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace bmi {

// Raises EConvertError "'<text>' is not a valid floating point value", quoting text whole, as
// data: "%s" gives "'%s' is not a valid floating point value", "" gives "'' is not …".
[[noreturn]] void ThrowNotANumber(std::string_view text);

// A number's text as read.
struct DecimalText {
  // The mantissa's digits as an integer below 2^63, or, when it has more, its leading digits
  // up to the first that would pass that: the digits from there on are in wide_digits.
  std::uint64_t mantissa;
  // The rest of the mantissa's digits, the decimal symbol among them if it follows; empty when
  // mantissa holds every digit.
  std::string_view wide_digits;
  // Digits after the decimal symbol; 64 bits, so a fraction longer than any int cannot wrap.
  std::int64_t fraction_digits;
  // As written, with its sign; reading stops once it reaches 500, so a digit after that is
  // left over and the text is none: "1e4999" reads 4999, "1e5000" leaves its last 0.
  std::int64_t exponent;
  bool negative;
};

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

}  // namespace detail

// Accepts: spaces, one sign, digits with at most one decimal symbol (at least one digit or the
// symbol), an optional exponent (E or e, a sign, digits), spaces; anything else raises
// EConvertError. One pass over the text; allocates nothing unless it raises. Always inline: a
// call and the record passed through memory would cost a short conversion a fifth of its time.
[[gnu::always_inline]] inline DecimalText ReadDecimalText(std::string_view text, char decimal) {
  const char* p = text.data();
  const char* const end = p + text.size();
  auto digit_at = [&](const char* q) { return static_cast<unsigned>(*q - '0'); };
  DecimalText t{};

  while (p != end && *p == ' ') ++p;
  if (p != end && (*p == '+' || *p == '-')) t.negative = *p++ == '-';

  // Below this every digit can be appended without passing 2^63.
  constexpr std::uint64_t kExactBelow = (INT64_MAX - 9) / 10;
  std::uint64_t mantissa = 0;
  const char* wide = nullptr;
  auto read_run = [&] {
    if (wide == nullptr) {
      // Eight digits at a time while no digit of them can reach the limit.
      std::uint64_t eight;
      while (end - p >= 8 && mantissa < 10000000000 && detail::ReadEightDigits(p, eight)) {
        mantissa = mantissa * 100000000 + eight;
        p += 8;
        // Leading zeros add nothing: once a word of them is read, skip the rest with one
        // compare a word. Only they keep this loop going past two words.
        if (mantissa == 0) {
          while (end - p >= 8 && std::memcmp(p, "00000000", 8) == 0) p += 8;
        }
      }
      for (; p != end; ++p) {
        const unsigned digit = digit_at(p);
        if (digit >= 10) return;
        if (mantissa > kExactBelow) {
          wide = p;
          break;
        }
        mantissa = mantissa * 10 + digit;
      }
    }
    while (p != end && digit_at(p) < 10) ++p;
  };

  const char* const integer_part = p;
  read_run();
  bool mantissa_seen = p != integer_part;
  if (p != end && *p == decimal) {
    ++p;
    mantissa_seen = true;
    const char* const fraction_part = p;
    read_run();
    t.fraction_digits = p - fraction_part;
  }
  if (!mantissa_seen) ThrowNotANumber(text);
  t.mantissa = mantissa;
  if (wide != nullptr) t.wide_digits = std::string_view(wide, static_cast<std::size_t>(p - wide));

  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
    std::int64_t exponent = 0;
    while (p != end && digit_at(p) < 10 && exponent < 500) exponent = exponent * 10 + digit_at(p++);
    t.exponent = exponent_negative ? -exponent : exponent;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end) ThrowNotANumber(text);
  return t;
}

}  // namespace bmi
