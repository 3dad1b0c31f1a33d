/*
 * Keeps the one error reporter in a function-local static and hands errors to it, or to standard
 * error when none is set.
 */
#include "forms/ErrorReport.h"

#include <cstdio>

namespace forms {
namespace {
ErrorReporter& Reporter() {
  static ErrorReporter reporter;
  return reporter;
}
}  // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
  return std::exchange(Reporter(), std::move(reporter));
}

void ReportError(std::exception_ptr error) noexcept {
  try {
    if (Reporter()) {
      Reporter()(error);
      return;
    }
    // Rethrown so that the handlers below can print the error's text.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "error: unknown\n");
  }
}

}  // namespace forms
