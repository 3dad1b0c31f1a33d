// The documented examples of the two conversions and of the assessment, with their answers:
// what every implementation of the arithmetic must give.
#pragma once

#include <cstdint>
#include <limits>

namespace softtest {

// A text and the extended value it denotes, or accepted = false for EConvertError.
struct TextAnswer {
  // The text is used as it stands, with its surrounding spaces.
  const char* text;
  // The separator decides the result: "1,75" is accepted with ',' and refused with '.'.
  char decimal;
  bool accepted;
  // Worked example: "70" gives 0x8C00000000000000 with 0x4005. The significand bits 1.0001100 make
  // 1.09375, and the exponent is 0x4005 − 0x3FFF = 6. Then 1.09375 × 64 = 70.
  std::uint64_t significand;
  // The top bit holds the sign, so "-0" gives 0x8000 with a zero significand.
  std::uint16_t sign_exponent;
};

// The rows show the accepted grammar. A sign is optional. Digits may be missing on either side of
// the separator, so ".", "+." and ".e5" read as zero. Exponent digits may be missing ("5e",
// "5e-"). Surrounding spaces are allowed, but a tab or an inner space is not. "1e4932" reaches the
// top exponent 0x7FFE while "1e4933" is refused, and "1e-4999" becomes zero rather than an error.
inline constexpr TextAnswer kTextAnswers[] = {
    {"70", '.', true, 0x8C00000000000000, 0x4005},
    {" 1.75 ", '.', true, 0xE000000000000000, 0x3FFF},
    {"+1.75", '.', true, 0xE000000000000000, 0x3FFF},
    {"175e-2", '.', true, 0xE000000000000000, 0x3FFF},
    {"1.75E+0", '.', true, 0xE000000000000000, 0x3FFF},
    {"007", '.', true, 0xE000000000000000, 0x4001},
    {"5.", '.', true, 0xA000000000000000, 0x4001},
    {"5e", '.', true, 0xA000000000000000, 0x4001},
    {"5e+", '.', true, 0xA000000000000000, 0x4001},
    {"5e-", '.', true, 0xA000000000000000, 0x4001},
    {".5", '.', true, 0x8000000000000000, 0x3FFE},
    {".", '.', true, 0, 0x0000},
    {"+.", '.', true, 0, 0x0000},
    {".e5", '.', true, 0, 0x0000},
    {"-0", '.', true, 0, 0x8000},
    {"-.", '.', true, 0, 0x8000},
    {"1e500", '.', true, 0xF9B2FF649B8695D7, 0x467B},
    {"1e0500", '.', true, 0xF9B2FF649B8695D7, 0x467B},
    {"1e4932", '.', true, 0xD72CB2A95C7EF6CD, 0x7FFE},
    {"1e-4999", '.', true, 0, 0x0000},
    {"5895.3198493031", '.', true, 0xB83A8F0D26C3B400, 0x400B},
    {"1,75", ',', true, 0xE000000000000000, 0x3FFF},
    {"", '.', false, 0, 0},
    {"   ", '.', false, 0, 0},
    {"+", '.', false, 0, 0},
    {"-", '.', false, 0, 0},
    {"e5", '.', false, 0, 0},
    {"- 5", '.', false, 0, 0},
    {"1 .75", '.', false, 0, 0},
    {"1.7.5", '.', false, 0, 0},
    {"1,75", '.', false, 0, 0},
    {"1,000", '.', false, 0, 0},
    {"1.75 kg", '.', false, 0, 0},
    {"0x10", '.', false, 0, 0},
    {"INF", '.', false, 0, 0},
    {"NAN", '.', false, 0, 0},
    {"1e+-5", '.', false, 0, 0},
    {"1e4933", '.', false, 0, 0},
    {"1e4999", '.', false, 0, 0},
    {"1e5000", '.', false, 0, 0},
    {"\t1.75", '.', false, 0, 0},
    {"\xEF\xBC\x91\xEF\xBC\x97\xEF\xBC\x95", '.', false, 0, 0},  // full-width 175
    {"1.75", ',', false, 0, 0},
};

struct NumberAnswer {
  // This is the double that the writer receives after widening.
  double value;
  char decimal;
  const char* text;
};

// The rows show the writer's rules. It keeps 15 significant digits and drops trailing zeros, so
// 0.30000000000000004 becomes "0.3". It switches to the E form at 1E15 and above, and below
// 0.0001: 0.0001 stays fixed but 0.00001 becomes "1E-5". 999999999999999.9 rounds up to 1E15.
// Negative zero is written "0", and the non-finite values as INF, -INF and NAN.
inline constexpr NumberAnswer kNumberAnswers[] = {
    {22.857142857142858, '.', "22.8571428571429"},
    {23.437499999999996, '.', "23.4375"},
    {24.44444444444445, '.', "24.4444444444445"},
    {11.20293847566575, '.', "11.2029384756658"},
    {0.30000000000000004, '.', "0.3"},
    {100.0, '.', "100"},
    {0.5, '.', "0.5"},
    {1.0 / 3.0, '.', "0.333333333333333"},
    {2.0 / 3.0, '.', "0.666666666666667"},
    {-22.5, '.', "-22.5"},
    {0.0, '.', "0"},
    {-0.0, '.', "0"},
    {0.0001, '.', "0.0001"},
    {0.00001, '.', "1E-5"},
    {0.00000015, '.', "1.5E-7"},
    {999999999999999.0, '.', "999999999999999"},
    {999999999999999.9, '.', "1E15"},
    {1e15, '.', "1E15"},
    {1234567890123456.0, '.', "1.23456789012346E15"},
    {123456789012345678.0, '.', "1.23456789012346E17"},
    {std::numeric_limits<double>::max(), '.', "1.79769313486232E308"},
    {std::numeric_limits<double>::denorm_min(), '.', "4.94065645841247E-324"},
    {0x1p-681, '.', "9.96719495109757E-206"},
    {std::numeric_limits<double>::infinity(), '.', "INF"},
    {-std::numeric_limits<double>::infinity(), '.', "-INF"},
    {std::numeric_limits<double>::quiet_NaN(), '.', "NAN"},
    {22.857142857142858, ',', "22,8571428571429"},
    {0.00000015, ',', "1,5E-7"},
};

// A weight and a height text and either the BMI (its value, text and band) or the error's kind
// and message.
struct AssessmentAnswer {
  const char* weight;
  const char* height;
  // nullptr marks a success row. Error rows carry 0.0 and band 0.
  const char* error;  // the error's class name, or nullptr
  const char* text;   // the BMI text, or the error's message
  double bmi;
  // The band goes to VerdictText. The rows put 18.5 in band 2, 23 in band 3, 25 in band 4 and 30
  // in band 5, while zero and negative values are in band 1.
  int band;
};

// 84.64 over 1.84 gives one unit in the last place below 25, which is written "25" yet stays in
// band 3. A negative height gives the same BMI as the positive one. A weight error wins over a
// height error ("1e309", "no number"). Heights of 1e-400 fail like zero, with EZeroDivide or
// EInvalidOp. 1e-153 still fits, giving 7E307, while 1e-154 overflows.
inline constexpr AssessmentAnswer kAssessmentAnswers[] = {
    {"Edit4", "Edit3", "EConvertError", "'Edit4' is not a valid floating point value", 0.0, 0},
    {"70", "1.75", nullptr, "22.8571428571429", 0x1.6db6db6db6db7p+4, 2},
    {"41.625", "1.5", nullptr, "18.5", 18.5, 2},
    {"51.75", "1.5", nullptr, "23", 23.0, 3},
    {"56.25", "1.5", nullptr, "25", 25.0, 4},
    {"67.5", "1.5", nullptr, "30", 30.0, 5},
    {"58.88", "1.6", nullptr, "23", 23.0, 3},
    {"59.94", "1.8", nullptr, "18.5", 18.5, 2},
    {"84.64", "1.84", nullptr, "25", 0x1.8ffffffffffffp+4, 3},
    {"64", "1.6", nullptr, "25", 0x1.8ffffffffffffp+4, 3},
    {"76.8", "1.6", nullptr, "30", 0x1.dffffffffffffp+4, 4},
    {"72.25", "1.7", nullptr, "25", 25.0, 4},
    {"70", "175", nullptr, "0.00228571428571429", 0x1.2b97d835d548ep-9, 1},
    {"-70", "1.75", nullptr, "-22.8571428571429", -0x1.6db6db6db6db7p+4, 1},
    {"70", "-1.75", nullptr, "22.8571428571429", 0x1.6db6db6db6db7p+4, 2},
    {"0", "1.75", nullptr, "0", 0.0, 1},
    {"70", "0", "EZeroDivide", "Floating point division by zero", 0.0, 0},
    {"0", "0", "EInvalidOp", "Invalid floating point operation", 0.0, 0},
    {"abc", "0", "EConvertError", "'abc' is not a valid floating point value", 0.0, 0},
    {"1e309", "no number", "EOverflow", "Floating point overflow", 0.0, 0},
    {"-1e309", "1.75", "EOverflow", "Floating point overflow", 0.0, 0},
    {"70", "1e-200", "EOverflow", "Floating point overflow", 0.0, 0},
    {"70", "1e200", nullptr, "0", 0.0, 1},
    {"70", "1e-400", "EZeroDivide", "Floating point division by zero", 0.0, 0},
    {"1e-400", "1e-400", "EInvalidOp", "Invalid floating point operation", 0.0, 0},
    {"70", "1e-153", nullptr, "7E307", 0x1.8ebbb5516e5acp+1022, 5},
    {"70", "1e-154", "EOverflow", "Floating point overflow", 0.0, 0},
    {"1e308", "0.5", "EOverflow", "Floating point overflow", 0.0, 0},
};

}  // namespace softtest
