#include "assessment/TextToNumber.h"

#include <string>

#include "assessment/NumberSettings.h"
#include "assessment/TextToNumberWith.h"
#include "runtime/Exception.h"

namespace bmi {

#define BMI_INSTANTIATE(A) template A::Value TextToNumberWith<A>(std::string_view, char);
BMI_FOR_EACH_ARITHMETIC(BMI_INSTANTIATE)
#undef BMI_INSTANTIATE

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
