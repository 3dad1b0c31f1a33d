// One operation of the extended arithmetic on raw bit patterns, run on any implementation, with
// its outcome (result bits and the flags it raised), so two implementations can be compared bit
// for bit and a recorded answer of the x87 unit can be checked on any CPU.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <ostream>

#include "runtime/ExtendedFormat.h"
#include "tests/support/ExtendedValues.h"

namespace softtest {

using rt::Hex;

enum class Op {
  kAdd,
  kMul,
  kDiv,
  kRoundToInteger,
  kToDouble,
  kToInt64,
  kFromDouble,
  kFromInt64,
  kLess,
};

inline const char* OpName(Op op) {
  switch (op) {
    case Op::kAdd:
      return "Add";
    case Op::kMul:
      return "Mul";
    case Op::kDiv:
      return "Div";
    case Op::kRoundToInteger:
      return "RoundToInteger";
    case Op::kToDouble:
      return "ToDouble";
    case Op::kToInt64:
      return "ToInt64";
    case Op::kFromDouble:
      return "FromDouble";
    case Op::kFromInt64:
      return "FromInt64";
    case Op::kLess:
      return "Less";
  }
  return "?";
}

inline void PrintTo(Op op, std::ostream* os) { *os << OpName(op); }

// An extended result as its two fields; a double, an int64 or a truth value in bits alone.
struct Outcome {
  std::uint64_t bits;
  std::uint16_t sign_exponent;
  unsigned flags;

  bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  char flags[8];
  std::snprintf(flags, sizeof flags, "%02X", o.flags);
  return os << Hex({o.bits, o.sign_exponent}) << " flags " << flags;
}

// a is the operand (for FromDouble and FromInt64 its significand holds the double's or the
// integer's bits); b is the second
// operand of the binary operations.
template <class A>
Outcome Perform(Op op, rt::ExtendedBits a, rt::ExtendedBits b) {
  using Value = typename A::Value;
  const Value x = A::FromBits(a.significand, a.sign_exponent);
  const Value y = A::FromBits(b.significand, b.sign_exponent);
  auto extended = [](Value v) {
    return Outcome{A::Significand(v), A::SignExponent(v), A::Flags()};
  };
  A::ClearFlags();
  switch (op) {
    case Op::kAdd:
      return extended(A::Add(x, y));
    case Op::kMul:
      return extended(A::Mul(x, y));
    case Op::kDiv:
      return extended(A::Div(x, y));
    case Op::kRoundToInteger:
      return extended(A::RoundToInteger(x));
    case Op::kFromDouble:
      return extended(A::FromDouble(std::bit_cast<double>(a.significand)));
    case Op::kFromInt64:
      return extended(A::FromInt64(static_cast<std::int64_t>(a.significand)));
    case Op::kToDouble: {
      // The flags first: on 32-bit x86 moving a subnormal double through the x87 stack raises
      // the denormal flag, which is not the rounding's.
      const double d = A::ToDouble(x);
      const unsigned flags = A::Flags();
      return {std::bit_cast<std::uint64_t>(d), 0, flags};
    }
    case Op::kToInt64: {
      const std::int64_t i = A::ToInt64(x);
      return {static_cast<std::uint64_t>(i), 0, A::Flags()};
    }
    case Op::kLess: {
      const bool less = A::Less(x, y);
      return {less ? 1u : 0u, 0, A::Flags()};
    }
  }
  return {};
}

}  // namespace softtest
