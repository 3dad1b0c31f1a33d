// A stored layout that cannot be read: a missing file, a control class, setting, field or
// handler the layout names and the form does not have, or a value of the wrong kind.
#pragma once

#include "runtime/Exception.h"

namespace forms {

class EReadError : public rt::Exception {
 public:
  using rt::Exception::Exception;
  const char* ClassName() const noexcept override { return "EReadError"; }
};

}  // namespace forms
