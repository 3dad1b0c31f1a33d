// An error as the tests compare it: "EConvertError: 'abc' is not a valid floating point value",
// its class name and its message.
#pragma once

#include <string>

#include "runtime/Exception.h"

namespace bmi::test {

inline std::string ErrorText(const rt::Exception& e) {
  return std::string(e.ClassName()) + ": " + e.Message();
}

}  // namespace bmi::test
