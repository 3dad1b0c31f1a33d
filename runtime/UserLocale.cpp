#include "runtime/UserLocale.h"

#include <langinfo.h>
#include <locale.h>

namespace rt {

std::string UserDecimalSeparator() {
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return {};
  std::string separator;
  if (const char* radix = nl_langinfo_l(RADIXCHAR, loc)) separator = radix;
  freelocale(loc);
  return separator;
}

}  // namespace rt
