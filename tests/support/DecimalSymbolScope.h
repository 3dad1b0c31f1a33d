// Sets DecimalSymbol for one test and puts the old one back.
#pragma once

#include "assessment/NumberSettings.h"

namespace bmi::test {

class DecimalSymbolScope {
 public:
  explicit DecimalSymbolScope(char symbol) : saved_(DecimalSymbol) { DecimalSymbol = symbol; }
  ~DecimalSymbolScope() { DecimalSymbol = saved_; }
  DecimalSymbolScope(const DecimalSymbolScope&) = delete;
  DecimalSymbolScope& operator=(const DecimalSymbolScope&) = delete;

 private:
  char saved_;
};

}  // namespace bmi::test
