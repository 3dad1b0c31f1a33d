// The one guard at every edge where Qt calls into our code. Qt is built without exception
// tables, so an error must never unwind through its frames: it is caught here and handed to
// the error report, which the application object installs.
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace forms {

using ErrorReporter = std::function<void(std::exception_ptr)>;

// Replaces the error report; returns the previous one. TApplication installs its own.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// Hands an error to the current report; without one it is written to standard error.
void ReportError(std::exception_ptr error) noexcept;

// Runs f; an error that leaves it goes to the error report, and the caller goes on.
template <class F>
void Guarded(F&& f) noexcept {
  try {
    std::forward<F>(f)();
  } catch (...) {
    ReportError(std::current_exception());
  }
}

}  // namespace forms
