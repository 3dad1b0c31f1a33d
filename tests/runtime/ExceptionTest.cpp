// The error kinds: what the error box and the fatal paths print, and which handler catches what.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "runtime/Exception.h"

namespace {

// One row per error kind: the name ClassName must return, whether a handler for rt::EMathError
// takes it, and a function that throws it with the given message.
struct KindRow {
  const char* class_name;
  bool is_math_error;  // EMathError or one of its kinds
  std::function<void(std::string)> raise;
};

// The lambda throws Kind by value, so each handler sees the exact kind and never a copy sliced to
// a base.
template <class Kind>
KindRow Row(const char* name, bool math) {
  return {name, math, [](std::string message) { throw Kind(std::move(message)); }};
}

const KindRow kKinds[] = {
    Row<rt::Exception>("Exception", false),    Row<rt::EConvertError>("EConvertError", false),
    Row<rt::EMathError>("EMathError", true),   Row<rt::EInvalidOp>("EInvalidOp", true),
    Row<rt::EZeroDivide>("EZeroDivide", true), Row<rt::EOverflow>("EOverflow", true),
    Row<rt::EAbort>("EAbort", false),
};

// Catching through rt::Exception checks that every kind derives from it, and ADD_FAILURE flags a
// raiser that returned without throwing.
TEST(Exception, every_kind_is_caught_as_exception_and_keeps_its_class_name_and_message) {
  for (const KindRow& row : kKinds) {
    SCOPED_TRACE(row.class_name);
    try {
      row.raise("Floating point overflow");
      ADD_FAILURE() << "nothing raised";
    } catch (const rt::Exception& e) {
      EXPECT_STREQ(e.ClassName(), row.class_name);
      EXPECT_EQ(e.Message(), "Floating point overflow");
      EXPECT_STREQ(e.what(), "Floating point overflow");
      EXPECT_NE(e.Address(), nullptr);
    }
  }
}

// The EMathError handler is tried first, so a math kind lands there and every other kind falls
// through to the rt::Exception handler, leaving the flag false.
TEST(Exception, only_the_arithmetic_kinds_are_math_errors) {
  for (const KindRow& row : kKinds) {
    SCOPED_TRACE(row.class_name);
    bool caught_as_math = false;
    try {
      row.raise("m");
    } catch (const rt::EMathError&) {
      caught_as_math = true;
    } catch (const rt::Exception&) {
    }
    EXPECT_EQ(caught_as_math, row.is_math_error);
  }
}

}  // namespace
