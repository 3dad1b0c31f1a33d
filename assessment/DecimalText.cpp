#include "assessment/DecimalText.h"

#include <string>

#include "runtime/Exception.h"

namespace bmi {

void ThrowNotANumber(std::string_view text) {
  // The user's text is data: it is concatenated, never used as a format.
  std::string message;
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  throw rt::EConvertError(std::move(message));
}

}  // namespace bmi
