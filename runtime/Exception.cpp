#include "runtime/Exception.h"

#include <utility>

namespace rt {

// noinline so that the return address is the code that raised the error, not an inlined copy.
__attribute__((noinline)) Exception::Exception(std::string message)
    : message_(std::move(message)), address_(__builtin_return_address(0)) {}

}  // namespace rt
