// What an implementation of the 80-bit extended arithmetic provides: the x87 unit and the
// software arithmetic both model it, bit for bit and flag for flag.
#pragma once

#include <concepts>
#include <cstdint>

namespace rt {

// Values are built from and read back as their fields (an ExtendedBits), every operation rounds
// to 64 bits to nearest, ties to even, and faults raise sticky flags (FpuFlags bits) instead of
// trapping. Flags() and ClearFlags() see the flags of the calling thread only.
//
// Scope runs a conversion or an assessment under those settings and hands the caller back its
// own settings with no flag pending (on 32-bit x86 a function returns a double on the x87
// stack, and loading a subnormal one there raises the denormal flag after the scope has ended;
// the next scope clears it):
// - Scope() clears a caller's pending flag at once; Scope(Scope::kDeferClearing) leaves that to
//   ClearPending(), called just before the first operation whose flags are tested, so a run that
//   needs no operation pays for no clearing.
// - ReadFlags() reads the flags raised so far and tells the scope what it found: a scope whose
//   last act was that read, or that was told NothingRaised(), needs no further read at its end.
template <class A>
concept ExtendedArithmetic = std::copyable<typename A::Value> &&
    requires(typename A::Value x, std::uint64_t significand, std::uint16_t sign_exponent, double d,
             std::int64_t i, typename A::Scope& scope) {
  { A::FromBits(significand, sign_exponent) } -> std::same_as<typename A::Value>;
  { A::Significand(x) } -> std::same_as<std::uint64_t>;
  { A::SignExponent(x) } -> std::same_as<std::uint16_t>;
  { A::Zero() } -> std::same_as<typename A::Value>;
  { A::FromDouble(d) } -> std::same_as<typename A::Value>;
  { A::FromInt64(i) } -> std::same_as<typename A::Value>;
  { A::ToInt64(x) } -> std::same_as<std::int64_t>;
  { A::ToDouble(x) } -> std::same_as<double>;
  { A::Add(x, x) } -> std::same_as<typename A::Value>;
  { A::Mul(x, x) } -> std::same_as<typename A::Value>;
  { A::Div(x, x) } -> std::same_as<typename A::Value>;
  { A::Negate(x) } -> std::same_as<typename A::Value>;
  { A::Abs(x) } -> std::same_as<typename A::Value>;
  { A::RoundToInteger(x) } -> std::same_as<typename A::Value>;
  { A::Less(x, x) } -> std::same_as<bool>;
  { A::Flags() } -> std::same_as<unsigned>;
  A::ClearFlags();
  A::Reset();
  typename A::Scope::Pending;
  requires std::constructible_from<typename A::Scope>;
  requires std::constructible_from<typename A::Scope, decltype(A::Scope::kDeferClearing)>;
  requires !std::copyable<typename A::Scope>;
  scope.ClearPending();
  scope.NothingRaised();
  { scope.ReadFlags() } -> std::same_as<unsigned>;
};

// What scaling by a power of ten needs: the table's values from their fields, zero, and the
// two rounded operations. The integer scaling of the conversions models it as well.
template <class A>
concept PowerOfTenArithmetic = std::copyable<typename A::Value> &&
    requires(typename A::Value x, std::uint64_t significand, std::uint16_t sign_exponent) {
  { A::FromBits(significand, sign_exponent) } -> std::same_as<typename A::Value>;
  { A::Zero() } -> std::same_as<typename A::Value>;
  { A::Mul(x, x) } -> std::same_as<typename A::Value>;
  { A::Div(x, x) } -> std::same_as<typename A::Value>;
};

}  // namespace rt
