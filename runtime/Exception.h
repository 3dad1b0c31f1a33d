// The error kinds the program raises and shows. Every kind descends from Exception, carries a
// message and names its class, so the error box and the fatal paths can print both.
#pragma once

#include <exception>
#include <string>

namespace rt {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message);

  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  // The class name as the error box and the start-up error box print it.
  virtual const char* ClassName() const noexcept { return "Exception"; }
  // Where the error was raised: the code address of the constructor's caller.
  const void* Address() const noexcept { return address_; }

 private:
  std::string message_;
  const void* address_;
};

#define RT_EXCEPTION_KIND(Name, Base)                                 \
  class Name : public Base {                                          \
   public:                                                            \
    using Base::Base;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  }

RT_EXCEPTION_KIND(EConvertError, Exception);
RT_EXCEPTION_KIND(EMathError, Exception);
RT_EXCEPTION_KIND(EInvalidOp, EMathError);
RT_EXCEPTION_KIND(EZeroDivide, EMathError);
RT_EXCEPTION_KIND(EOverflow, EMathError);
// A silent abort: the error report shows nothing for it.
RT_EXCEPTION_KIND(EAbort, Exception);

#undef RT_EXCEPTION_KIND

}  // namespace rt
