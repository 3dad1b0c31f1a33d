// The 56 powers of ten that scaling applies, each 10^k rounded to the nearest value with a
// 64-bit significand (ties to even), as bit patterns so every implementation of the extended
// arithmetic shares them. 10^0 to 10^27 are exact. A test recomputes every entry.
#pragma once

#include <cstdint>

#include "runtime/ExtendedArithmetic.h"
#include "runtime/ExtendedFormat.h"

namespace bmi {

using rt::ExtendedBits;

// 10^k for k = 0 .. 31.
inline constexpr ExtendedBits kSmallPowers[32] = {
    {0x8000000000000000, 0x3FFF}, {0xA000000000000000, 0x4002}, {0xC800000000000000, 0x4005},
    {0xFA00000000000000, 0x4008}, {0x9C40000000000000, 0x400C}, {0xC350000000000000, 0x400F},
    {0xF424000000000000, 0x4012}, {0x9896800000000000, 0x4016}, {0xBEBC200000000000, 0x4019},
    {0xEE6B280000000000, 0x401C}, {0x9502F90000000000, 0x4020}, {0xBA43B74000000000, 0x4023},
    {0xE8D4A51000000000, 0x4026}, {0x9184E72A00000000, 0x402A}, {0xB5E620F480000000, 0x402D},
    {0xE35FA931A0000000, 0x4030}, {0x8E1BC9BF04000000, 0x4034}, {0xB1A2BC2EC5000000, 0x4037},
    {0xDE0B6B3A76400000, 0x403A}, {0x8AC7230489E80000, 0x403E}, {0xAD78EBC5AC620000, 0x4041},
    {0xD8D726B7177A8000, 0x4044}, {0x878678326EAC9000, 0x4048}, {0xA968163F0A57B400, 0x404B},
    {0xD3C21BCECCEDA100, 0x404E}, {0x84595161401484A0, 0x4052}, {0xA56FA5B99019A5C8, 0x4055},
    {0xCECB8F27F4200F3A, 0x4058}, {0x813F3978F8940984, 0x405C}, {0xA18F07D736B90BE5, 0x405F},
    {0xC9F2C9CD04674EDF, 0x4062}, {0xFC6F7C4045812296, 0x4065},
};

// 10^(32 j) for j = 1 .. 15, at index j - 1.
inline constexpr ExtendedBits kMediumPowers[15] = {
    {0x9DC5ADA82B70B59E, 0x4069}, {0xC2781F49FFCFA6D5, 0x40D3}, {0xEFB3AB16C59B14A3, 0x413D},
    {0x93BA47C980E98CE0, 0x41A8}, {0xB616A12B7FE617AA, 0x4212}, {0xE070F78D3927556B, 0x427C},
    {0x8A5296FFE33CC930, 0x42E7}, {0xAA7EEBFB9DF9DE8E, 0x4351}, {0xD226FC195C6A2F8C, 0x43BB},
    {0x81842F29F2CCE376, 0x4426}, {0x9FA42700DB900AD2, 0x4490}, {0xC4C5E310AEF8AA17, 0x44FA},
    {0xF28A9C07E9B09C59, 0x4564}, {0x957A4AE1EBF7F3D4, 0x45CF}, {0xB83ED8DC0795A262, 0x4639},
};

// 10^(512 i) for i = 1 .. 9, at index i - 1.
inline constexpr ExtendedBits kLargePowers[9] = {
    {0xE319A0AEA60E91C7, 0x46A3}, {0xC976758681750C17, 0x4D48}, {0xB2B8353B3993A7E4, 0x53ED},
    {0x9E8B3B5DC53D5DE5, 0x5A92}, {0x8CA554C020A1F0A6, 0x6137}, {0xF9895D25D88B5A8B, 0x67DB},
    {0xDD5DC8A2BF27F3F8, 0x6E80}, {0xC46052028A20979B, 0x7525}, {0xAE3511626ED559F0, 0x7BCA},
};

// The tables as values of one implementation of the arithmetic, built once.
template <rt::PowerOfTenArithmetic A>
struct PowersOfTen {
  using Value = typename A::Value;
  Value small[32];
  Value medium[15];
  Value large[9];

  static const PowersOfTen& Get() {
    static const PowersOfTen table = [] {
      PowersOfTen t;
      for (int i = 0; i < 32; ++i) t.small[i] = FromBits(kSmallPowers[i]);
      for (int i = 0; i < 15; ++i) t.medium[i] = FromBits(kMediumPowers[i]);
      for (int i = 0; i < 9; ++i) t.large[i] = FromBits(kLargePowers[i]);
      return t;
    }();
    return table;
  }

 private:
  static Value FromBits(ExtendedBits b) { return A::FromBits(b.significand, b.sign_exponent); }
};

}  // namespace bmi
