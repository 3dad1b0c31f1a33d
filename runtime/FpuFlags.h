// Fault flags in the x87 status word's encoding, shared by every implementation of the
// extended arithmetic.
#pragma once

namespace rt {

inline constexpr unsigned kInvalid = 0x01;
inline constexpr unsigned kDenormal = 0x02;
inline constexpr unsigned kZeroDivide = 0x04;
inline constexpr unsigned kOverflow = 0x08;
inline constexpr unsigned kUnderflow = 0x10;
inline constexpr unsigned kInexact = 0x20;
inline constexpr unsigned kAllFlags = 0x3F;

}  // namespace rt
