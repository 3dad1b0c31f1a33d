// The user's regional number settings, as the C library resolves them from the environment
// (LC_ALL, LC_NUMERIC, LANG). Never touches the process's global locale.
#pragma once

#include <string>

namespace rt {

// The decimal separator of the user's LC_NUMERIC, as bytes; empty when the locale cannot be
// loaded.
std::string UserDecimalSeparator();

}  // namespace rt
