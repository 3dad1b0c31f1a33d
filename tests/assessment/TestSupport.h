// Small helpers shared by the assessment tests.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "assessment/NumberSettings.h"
#include "runtime/Extended.h"

namespace bmi::test {

// An extended value by its fields, so that expectations are exact and print in hex.
struct Bits {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  bool operator==(const Bits&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Bits& b) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04X:%016llX", b.sign_exponent,
                static_cast<unsigned long long>(b.significand));
  return os << buffer;
}

inline Bits BitsOf(rt::Extended x) {
  return {rt::Arith::Significand(x), rt::Arith::SignExponent(x)};
}

// The extended fields of a double, worked out from its own bits (normal doubles and zeros).
inline Bits WidenedBits(double d) {
  const std::uint64_t b = std::bit_cast<std::uint64_t>(d);
  const std::uint16_t sign = (b >> 63) ? 0x8000 : 0;
  const unsigned exponent = (b >> 52) & 0x7FF;
  if (exponent == 0) return {0, sign};
  return {(1ull << 63) | (b << 11), static_cast<std::uint16_t>(sign | (exponent - 1023 + 16383))};
}

inline std::uint64_t DoubleBits(double d) { return std::bit_cast<std::uint64_t>(d); }

// Sets DecimalSymbol for one test and puts the old one back.
class DecimalSymbolScope {
 public:
  explicit DecimalSymbolScope(char symbol) : saved_(DecimalSymbol) { DecimalSymbol = symbol; }
  ~DecimalSymbolScope() { DecimalSymbol = saved_; }
  DecimalSymbolScope(const DecimalSymbolScope&) = delete;
  DecimalSymbolScope& operator=(const DecimalSymbolScope&) = delete;

 private:
  char saved_;
};

inline std::string NotANumber(const std::string& text) {
  return "'" + text + "' is not a valid floating point value";
}

}  // namespace bmi::test
