// Extended values in the tests: taken apart into their fields and put back on any arithmetic,
// compared field by field (the struct's own equality) and printed in hex, so that expectations
// are exact and a failure shows the bits.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "runtime/Extended.h"
#include "runtime/ExtendedFormat.h"

namespace rt {

// "SSSS:MMMMMMMMMMMMMMMM": the sign and biased exponent, then the significand.
inline std::string Hex(const ExtendedBits& x) {
  char s[24];
  std::snprintf(s, sizeof s, "%04X:%016llX", x.sign_exponent,
                static_cast<unsigned long long>(x.significand));
  return s;
}

inline void PrintTo(const ExtendedBits& x, std::ostream* os) { *os << Hex(x); }

}  // namespace rt

namespace bmi::test {

using rt::Hex;

template <class A>
rt::ExtendedBits FieldsOf(typename A::Value x) {
  return {A::Significand(x), A::SignExponent(x)};
}

template <class A>
typename A::Value ValueOf(rt::ExtendedBits x) {
  return A::FromBits(x.significand, x.sign_exponent);
}

// The fields of a value of the process's arithmetic, and a double's bits.
inline rt::ExtendedBits BitsOf(rt::Extended x) { return FieldsOf<rt::Arith>(x); }
inline std::uint64_t DoubleBits(double d) { return std::bit_cast<std::uint64_t>(d); }

// The extended fields of a double, worked out from its own bits (normal doubles and zeros), so
// that an expectation does not lean on the widening under test.
constexpr rt::ExtendedBits WidenedBits(double d) {
  const std::uint64_t b = std::bit_cast<std::uint64_t>(d);
  const std::uint16_t sign = (b >> 63) ? 0x8000 : 0;
  const unsigned exponent = (b >> 52) & 0x7FF;
  if (exponent == 0) return {0, sign};
  return {(1ull << 63) | (b << 11), static_cast<std::uint16_t>(sign | (exponent - 1023 + 16383))};
}

}  // namespace bmi::test
