#include "assessment/NumberToText.h"

#include <cstring>

#include "assessment/NumberSettings.h"

namespace bmi {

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

std::string NumberToText(rt::Extended value) {
  return NumberToTextWith<rt::Arith>(value, DecimalSymbol);
}

}  // namespace bmi
