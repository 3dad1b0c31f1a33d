// Random texts for the conversions and the assessment: mostly weights and heights as people
// type them, then numbers of every shape the syntax allows (long mantissas, exponents up to the
// limits, signs, spaces) and texts that are almost numbers.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace softtest {

class TextGenerator {
 public:
  explicit TextGenerator(std::uint64_t seed) : rng_(seed) {}

  std::string Weight() { return Plausible(3); }
  std::string Height() { return Plausible(1); }

  // Any of the shapes below, BMI-like ones most often.
  std::string Any() {
    switch (Below(10)) {
      case 0:
      case 1:
        return Number();
      case 2:
        return AlmostNumber();
      case 3:
        return Extreme();
      default:
        return Plausible(1 + Below(3));
    }
  }

  // A decimal with up to `integer_digits` integer digits and up to six fraction digits,
  // sometimes with a sign, spaces or an exponent.
  std::string Plausible(unsigned integer_digits) {
    std::string s;
    if (Below(20) == 0) s += ' ';
    if (Below(30) == 0) s += Below(2) ? '-' : '+';
    s += Digits(1 + Below(integer_digits));
    if (Below(5) != 0) {
      s += '.';
      s += Digits(Below(7));
    }
    if (Below(25) == 0) s += Exponent(3);
    if (Below(20) == 0) s += ' ';
    return s;
  }

  // Every shape of the syntax: leading zeros, long mantissas, an empty integer or fraction
  // part, exponents of any size.
  std::string Number() {
    std::string s;
    if (Below(4) == 0) s += Below(2) ? '-' : '+';
    if (Below(4) == 0) s += std::string(Below(5), '0');
    const unsigned length = Below(8) == 0 ? Below(60) : Below(22);
    const unsigned point = Below(length + 2);
    for (unsigned i = 0; i < length; ++i) {
      if (i == point) s += '.';
      s += static_cast<char>('0' + Below(10));
    }
    if (point >= length && Below(3) == 0) s += '.';
    if (s.empty() || s == "+" || s == "-") s += '0';
    if (Below(2) == 0) s += Exponent(4);
    return s;
  }

  // Values at the edges of the double and the extended range, and of the scaling tables.
  std::string Extreme() {
    static constexpr int kExponents[] = {308,  309,   -307,  -308,  -323,  -324,  -325, 4931, 4932,
                                         4933, -4931, -4950, -4951, -4952, -5000, 511,  512,  4608};
    std::string s = Digits(1 + Below(19));
    if (Below(2) == 0) s.insert(1 + Below(static_cast<unsigned>(s.size())), 1, '.');
    s += 'e';
    s += std::to_string(kExponents[Below(18)] + static_cast<int>(Below(5)) - 2);
    return s;
  }

  // A number with one defect: a stray character, a doubled sign or point, a space inside.
  std::string AlmostNumber() {
    static constexpr char kStray[] = {' ', '.', ',', '+', '-', 'e', 'E', 'x', '\t', 'k', '\xA0'};
    std::string s = Number();
    s.insert(Below(static_cast<unsigned>(s.size()) + 1), 1, kStray[Below(11)]);
    return s;
  }

 private:
  unsigned Below(unsigned n) { return static_cast<unsigned>(rng_() % n); }

  std::string Digits(unsigned n) {
    std::string s;
    for (unsigned i = 0; i < n; ++i) s += static_cast<char>('0' + Below(10));
    return s;
  }

  std::string Exponent(unsigned max_digits) {
    std::string s(1, Below(2) ? 'e' : 'E');
    if (Below(2) == 0) s += Below(2) ? '-' : '+';
    s += Digits(Below(max_digits + 1));
    return s;
  }

  std::mt19937_64 rng_;
};

}  // namespace softtest
