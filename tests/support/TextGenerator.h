// Random texts for the conversions and the assessment: weights and heights as people type them,
// numbers of every shape the syntax allows (long mantissas, leading zeros, exponents up to and
// past the limits, signs, spaces), values at the edges of the double and the extended range and
// of the scaling tables, and texts that are almost numbers. Also the random source the sweeps
// draw their other choices from.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace bmi::test {

class TextGenerator {
 public:
  explicit TextGenerator(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t Bits() { return rng_(); }
  long Int(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  double AnyDouble() { return std::bit_cast<double>(Bits()); }

  std::string Digits(long n, bool leading_zero_ok = true) {
    std::string s;
    for (long i = 0; i < n; ++i) {
      s += static_cast<char>('0' + Int(i == 0 && !leading_zero_ok ? 1 : 0, 9));
    }
    return s;
  }

  // Any of the shapes below.
  std::string Any(char decimal) {
    const long kind = Int(0, 9);
    if (kind < 5) return Number(decimal);
    if (kind < 7) return Limit(decimal);
    if (kind < 8) return Mutated(Number(decimal));
    return Plausible(1 + Int(0, 2), decimal);
  }

  // What a person types: an integer from lo to hi and up to 4 fraction digits, now and then more.
  std::string BmiLike(long lo, long hi, char decimal) {
    std::string s = std::to_string(Int(lo, hi));
    const long fraction = Chance(0.1) ? Int(5, 17) : Int(0, 4);
    if (fraction > 0) s += decimal + Digits(fraction);
    return s;
  }

  // Up to `integer_digits` integer digits (leading zeros too) and up to six fraction digits,
  // now and then with a sign, spaces or an exponent.
  std::string Plausible(long integer_digits, char decimal) {
    std::string s;
    if (Chance(0.05)) s += ' ';
    if (Chance(1.0 / 30)) s += Chance(0.5) ? '-' : '+';
    s += Digits(Int(1, integer_digits));
    if (Chance(0.8)) s += decimal + Digits(Int(0, 6));
    if (Chance(0.04)) s += Exponent();
    if (Chance(0.05)) s += ' ';
    return s;
  }

  // Any shape of number text, mostly valid.
  std::string Number(char decimal) {
    std::string s(static_cast<std::size_t>(Chance(0.1) ? Int(1, 3) : 0), ' ');
    if (Chance(0.3)) s += Chance(0.5) ? '-' : '+';
    switch (Int(0, 6)) {
      case 0:  // short
        s += Digits(Int(0, 4));
        if (Chance(0.7)) s += decimal + Digits(Int(0, 5));
        break;
      case 1:  // around the 64-bit limit of the fold
        s += Digits(Int(15, 25), false);
        if (Chance(0.5)) s += decimal + Digits(Int(0, 10));
        break;
      case 2:  // long mantissas
        s += Digits(Int(0, 30));
        s += decimal + Digits(Int(1, 45));
        break;
      case 3:  // leading zeros in both parts
        s += std::string(static_cast<std::size_t>(Int(1, 30)), '0') + Digits(Int(1, 20));
        if (Chance(0.5)) s += decimal + std::string(static_cast<std::size_t>(Int(0, 30)), '0');
        break;
      case 4: {  // up to 60 digits with the symbol anywhere among them or after them, or nowhere
        const long length = Chance(0.125) ? Int(0, 59) : Int(0, 21);
        const long point = Int(0, length + 1);
        for (long i = 0; i < length; ++i) {
          if (i == point) s += decimal;
          s += Digits(1);
        }
        if (point >= length && Chance(1.0 / 3)) s += decimal;
        break;
      }
      default:
        s += Digits(Int(1, 19), false);
        if (Chance(0.6)) s += decimal + Digits(Int(1, 19));
        break;
    }
    if (s.empty() || s.back() == '+' || s.back() == '-' || s.back() == ' ') s += Digits(1);
    if (Chance(0.6)) s += Exponent();
    s += std::string(static_cast<std::size_t>(Chance(0.1) ? Int(1, 3) : 0), ' ');
    return s;
  }

  // An exponent of any size: none, small, near the limits, with leading zeros, or long.
  std::string Exponent() {
    std::string s = Chance(0.5) ? "e" : "E";
    const long sign = Int(0, 2);
    if (sign == 1) s += '+';
    if (sign == 2) s += '-';
    switch (Int(0, 4)) {
      case 0:
        return s + Digits(Int(0, 2));
      case 1:
        return s + std::to_string(Int(0, 400));
      case 2:
        return s + std::to_string(Int(4800, 5200));
      case 3:
        return s + std::string(static_cast<std::size_t>(Int(1, 6)), '0') +
               std::to_string(Int(0, 999));
      default:
        return s + Digits(Int(3, 6));
    }
  }

  // A value at an edge: a mantissa near the extended or double limits with the exponent that
  // reaches them, or any mantissa with an exponent at the edge of a range or a scaling table.
  std::string Limit(char decimal) {
    if (Chance(0.5)) {
      static const char* const kPrefixes[] = {
          "1.18973149535723176",  // extended maximum
          "1.797693134862315",    // double overflow boundary
          "2.4703282292062327",   // half the least subnormal double
          "4.9406564584124654",   // least subnormal double
          "2.2250738585072014",   // least normal double
          "3.3621031431120935",   // least normal extended
          "3.6451995318824746",   // least denormal extended
          "1.8225997659412373",   // half of it
      };
      static const long kExponents[] = {4932, 308, -324, -324, -308, -4932, -4951, -4951};
      const long i = Int(0, 7);
      std::string mantissa = kPrefixes[i];
      mantissa += Digits(Int(0, 8));
      if (decimal != '.') mantissa[1] = decimal;
      const long e = kExponents[i] + (Chance(0.8) ? 0 : Int(-2, 2));
      return (Chance(0.2) ? "-" : "") + mantissa + "e" + std::to_string(e);
    }
    static const long kExponents[] = {308,  309,   -307,  -308,  -323,  -324,  -325, 4931, 4932,
                                      4933, -4931, -4950, -4951, -4952, -5000, 511,  512,  4608};
    std::string s = Digits(Int(1, 19));
    if (Chance(0.5))
      s.insert(static_cast<std::size_t>(Int(1, static_cast<long>(s.size()))), 1, decimal);
    return s + "e" + std::to_string(kExponents[Int(0, 17)] + Int(-2, 2));
  }

  // The text with one byte inserted, changed or removed: a stray character, a doubled sign or
  // symbol, a space inside, a byte of a wide character.
  std::string Mutated(std::string s) {
    static const char kAlphabet[] = " .,eE+-0123456789x\t\xA0\xEF\xBC\x91\0INk";
    const char c = kAlphabet[Int(0, sizeof kAlphabet - 2)];
    const std::size_t at = static_cast<std::size_t>(Int(0, static_cast<long>(s.size())));
    switch (Int(0, 2)) {
      case 0:
        s.insert(at, 1, c);
        break;
      case 1:
        if (at < s.size()) s[at] = c;
        break;
      default:
        if (at < s.size()) s.erase(at, 1);
        break;
    }
    return s;
  }

 private:
  std::mt19937_64 rng_;
};

}  // namespace bmi::test
