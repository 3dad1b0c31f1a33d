// Small helpers shared by the assessment tests.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "assessment/NumberSettings.h"
#include "runtime/Extended.h"
#include "runtime/ExtendedFormat.h"
#include "tests/support/ExtendedValues.h"

namespace bmi::test {

inline rt::ExtendedBits BitsOf(rt::Extended x) { return FieldsOf<rt::Arith>(x); }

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
