// The one decimal separator both conversions use, and where it comes from.
#pragma once

#include <string_view>

namespace bmi {

// Process-wide; only LoadNumberSettings writes it (and tests, which restore it). Each
// conversion reads it once when it starts.
inline char DecimalSymbol = '.';

// The separator for a locale's decimal symbol: its byte when it is exactly one byte, "."
// otherwise (empty, or several bytes such as a multi-byte character).
char DecimalSymbolFrom(std::string_view locale_symbol);

// Sets DecimalSymbol from the user's LC_NUMERIC. Cannot fail; an unusable locale gives ".".
void LoadNumberSettings();

}  // namespace bmi
