#include "assessment/TextToNumber.h"

#include <string>

#include "assessment/NumberSettings.h"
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

rt::Extended TextToNumber(std::string_view text) {
  return TextToNumberWith<rt::Arith>(text, DecimalSymbol);
}

}  // namespace bmi
