// Collects the errors that leave the handlers, as ErrorText gives them ("?" for anything that is
// no rt::Exception), in place of the error box, while it lives; then puts the previous reporter
// back.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "forms/ErrorReport.h"
#include "runtime/Exception.h"
#include "tests/support/ErrorText.h"

namespace bmi::test {

class ErrorCollector {
 public:
  ErrorCollector()
      : previous_(forms::SetErrorReporter([this](std::exception_ptr error) {
          try {
            std::rethrow_exception(error);
          } catch (const rt::Exception& e) {
            reported.push_back(ErrorText(e));
          } catch (...) {
            reported.push_back("?");
          }
        })) {}
  ~ErrorCollector() { forms::SetErrorReporter(previous_); }
  ErrorCollector(const ErrorCollector&) = delete;
  ErrorCollector& operator=(const ErrorCollector&) = delete;

  std::vector<std::string> reported;

 private:
  forms::ErrorReporter previous_;
};

}  // namespace bmi::test
