/*
 * Sets the process-wide decimal symbol from the user's locale, keeping the locale's symbol only
 * when it is a single byte.
 */
#include "assessment/NumberSettings.h"

#include "runtime/UserLocale.h"

namespace bmi {

char DecimalSymbolFrom(std::string_view locale_symbol) {
  return locale_symbol.size() == 1 ? locale_symbol.front() : '.';
}

// Overwrites the shared DecimalSymbol, so a conversion started after this call uses the new
// symbol.
void LoadNumberSettings() { DecimalSymbol = DecimalSymbolFrom(rt::UserDecimalSeparator()); }

}  // namespace bmi
