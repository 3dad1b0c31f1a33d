// The 80-bit extended arithmetic on the x87 unit. Faults stay masked; each operation's result is
// pinned with a compiler barrier so that a later read of the status word sees its flags (GCC
// would otherwise move the arithmetic past the read).
#pragma once

#include "runtime/HasX87.h"
#if !BMI_HAS_X87
#error "X87Arith needs an x87 unit"
#endif

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "runtime/ExtendedArithmetic.h"
#include "runtime/FpuFlags.h"

static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit extended format");

namespace rt {

struct X87Arith {
  using Value = long double;

  // Every fault masked, 64-bit precision, round to nearest: what the conversions and the
  // assessment need. The low six bits are the masks; 0x0300 precision, 0x0C00 rounding.
  static constexpr std::uint16_t kControlWord = 0x037F;
  static constexpr std::uint16_t kControlMask = 0x0F3F;

  static Value Pin(Value x) {
    asm volatile("" : "+t"(x));
    return x;
  }

  static Value FromBits(std::uint64_t significand, std::uint16_t sign_exponent) {
    unsigned char raw[sizeof(Value)] = {};
    std::memcpy(raw, &significand, 8);
    std::memcpy(raw + 8, &sign_exponent, 2);
    Value x;
    std::memcpy(&x, raw, sizeof x);
    return x;
  }
  static std::uint64_t Significand(Value x) {
    std::uint64_t m;
    std::memcpy(&m, &x, 8);
    return m;
  }
  // Sign bit (0x8000) and the biased exponent (low 15 bits).
  static std::uint16_t SignExponent(Value x) {
    std::uint16_t se;
    std::memcpy(&se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return se;
  }

  static Value Zero() { return Pin(0.0L); }
  // Exact.
  static Value FromDouble(double d) {
    asm volatile("" : "+m"(d));
    return Pin(static_cast<Value>(d));
  }
  // Exact for every int64.
  static Value FromInt64(std::int64_t i) {
    asm volatile("" : "+m"(i));
    return Pin(static_cast<Value>(i));
  }
  // x must be integral with |x| < 2^63.
  static std::int64_t ToInt64(Value x) {
    std::int64_t i;
    asm volatile("fistpll %0" : "=m"(i) : "t"(x) : "st");
    return i;
  }
  // Rounds to 53 bits; may raise overflow (the result is then an infinity), underflow, inexact.
  static double ToDouble(Value x) {
    double d = static_cast<double>(Pin(x));
    asm volatile("" : "+m"(d));
    return d;
  }

  static Value Add(Value a, Value b) { return Pin(Pin(a) + b); }
  static Value Mul(Value a, Value b) { return Pin(Pin(a) * b); }
  static Value Div(Value a, Value b) { return Pin(Pin(a) / b); }
  static Value Negate(Value x) { return Pin(-Pin(x)); }
  static Value Abs(Value x) { return Pin(__builtin_fabsl(Pin(x))); }
  // To an integer in the current rounding mode (to nearest, ties to even).
  static Value RoundToInteger(Value x) {
    asm volatile("frndint" : "+t"(x));
    return x;
  }
  // For finite values only.
  static bool Less(Value a, Value b) { return Pin(a) < Pin(b); }

  // The sticky fault flags (FpuFlags bits) raised since they were last cleared. The fence lets
  // the operations before it finish first: on some Intel CPUs a status read that overtakes an
  // operation which raises a flag costs a pipeline flush, about 150 cycles. lfence is an SSE2
  // instruction, which 32-bit x86 need not have; the read is right without it.
  static unsigned Flags() {
    std::uint16_t sw;
#if defined(__SSE2__)
    asm volatile("lfence\n\tfnstsw %0" : "=a"(sw));
#else
    asm volatile("fnstsw %0" : "=a"(sw));
#endif
    return sw & kAllFlags;
  }
  static void ClearFlags() { asm volatile("fnclex"); }

  static std::uint16_t ControlWord() {
    std::uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
  }
  static void SetControlWord(std::uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw)); }

  // The contract is ExtendedArithmetic's. Loading the control word, clearing flags and even
  // reading the status cost more than a whole conversion, so each happens only when needed:
  // the control word is loaded only when the caller's differs, and a scope that knows from
  // ReadFlags or NothingRaised whether a flag of its own is set reads no more at its end.
  class Scope {
   public:
    enum Pending { kClearPending, kDeferClearing };
    explicit Scope(Pending pending = kClearPending) : saved_(ControlWord()) {
      if ((saved_ & kControlMask) != (kControlWord & kControlMask)) SetControlWord(kControlWord);
      if (pending == kClearPending) ClearPending();
    }
    ~Scope() {
      if (state_ == kRaised) {
        ClearFlags();
      } else if (state_ == kNothingRaised) {
        ClearPending();  // only a caller's flag can be pending
      } else if (Flags() != 0) {
        ClearFlags();
      }
      if ((saved_ & kControlMask) != (kControlWord & kControlMask)) SetControlWord(saved_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // Without a fence: no operation of the scope's own is in flight.
    void ClearPending() {
      std::uint16_t sw;
      asm volatile("fnstsw %0" : "=a"(sw));
      if (sw & kAllFlags) ClearFlags();
    }
    // No operation in the scope can have raised a flag.
    void NothingRaised() { state_ = kNothingRaised; }
    // The flags raised so far; the scope keeps what the read found.
    unsigned ReadFlags() {
      const unsigned flags = Flags();
      state_ = flags != 0 ? kRaised : kNothingRaised;
      return flags;
    }

   private:
    enum State : std::uint8_t { kUnknown, kNothingRaised, kRaised };
    std::uint16_t saved_;
    State state_ = kUnknown;
  };

  // The program's start-up settings with clear flags; also the reset after an arithmetic error.
  static void Reset() {
    SetControlWord(kControlWord);
    ClearFlags();
  }
};

static_assert(ExtendedArithmetic<X87Arith>);

}  // namespace rt
