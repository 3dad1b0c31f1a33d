// The known answers of the two conversions and of the assessment, down to the bit: what every
// arithmetic the program can run on must give. Typed tests run them on each.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/ExtendedFormat.h"
#include "tests/support/ExtendedValues.h"

namespace bmi::test {

// A text read with a decimal symbol: the extended value it denotes, or none when the text is no
// number (EConvertError quoting it).
struct TextAnswer {
  std::string text;
  char decimal;
  std::optional<rt::ExtendedBits> value;
};

inline constexpr std::nullopt_t kNotANumber = std::nullopt;

// The message of EConvertError for a text that is no number.
inline std::string NotANumber(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

// Most expected bits come from the double with the same value: those rows are exact in both.
inline const TextAnswer kTextAnswers[] = {
    {"70", '.', WidenedBits(70)},
    {" 1.75 ", '.', WidenedBits(1.75)},
    {"+1.75", '.', WidenedBits(1.75)},
    {"175e-2", '.', WidenedBits(1.75)},
    {"1.75E+0", '.', WidenedBits(1.75)},
    {"007", '.', WidenedBits(7)},
    {"5.", '.', WidenedBits(5)},
    {"5e", '.', WidenedBits(5)},
    {"5e+", '.', WidenedBits(5)},
    {"5e-", '.', WidenedBits(5)},
    {".5", '.', WidenedBits(0.5)},
    {".", '.', WidenedBits(0)},
    {"+.", '.', WidenedBits(0)},
    {".e5", '.', WidenedBits(0)},
    {"-0", '.', WidenedBits(-0.0)},
    {"-.", '.', WidenedBits(-0.0)},
    {"1e-4999", '.', WidenedBits(0)},
    {"0e4999", '.', WidenedBits(0)},
    {"1e00000000004", '.', WidenedBits(10000)},
    {"     -2.5e1   ", '.', WidenedBits(-25)},
    {std::string(5000, '0') + "1", '.', WidenedBits(1)},
    {"0." + std::string(5200, '0') + "1", '.', WidenedBits(0)},
    // Runs of zeros that end inside an eight-character word, then digits or the symbol.
    {std::string(8, '0'), '.', WidenedBits(0)},
    {"0." + std::string(13, '0') + "5e14", '.', WidenedBits(5)},
    {"0." + std::string(16, '0') + "25e17", '.', WidenedBits(2.5)},
    {std::string(11, '0') + ".5", '.', WidenedBits(0.5)},
    {"5895.3198493031", '.', rt::ExtendedBits{0xB83A8F0D26C3B400, 0x3FFF + 12}},
    // Beyond the double range, still within the extended one.
    {"1e500", '.', rt::ExtendedBits{0xF9B2FF649B8695D7, 0x467B}},
    {"1e0500", '.', rt::ExtendedBits{0xF9B2FF649B8695D7, 0x467B}},
    {"1e4932", '.', rt::ExtendedBits{0xD72CB2A95C7EF6CD, 0x7FFE}},
    {"1,75", ',', WidenedBits(1.75)},

    {"", '.', kNotANumber},
    {"   ", '.', kNotANumber},
    {"+", '.', kNotANumber},
    {"-", '.', kNotANumber},
    {"e5", '.', kNotANumber},
    {"- 5", '.', kNotANumber},
    {"1 .75", '.', kNotANumber},
    {"1.7.5", '.', kNotANumber},
    {"1,75", '.', kNotANumber},
    {"1,000", '.', kNotANumber},
    {std::string(13, '0') + "x", '.', kNotANumber},
    {"00000000,5", '.', kNotANumber},
    {"1.75 kg", '.', kNotANumber},
    {"0x10", '.', kNotANumber},
    {"INF", '.', kNotANumber},
    {"NAN", '.', kNotANumber},
    {"inf", '.', kNotANumber},
    {"1e+-5", '.', kNotANumber},
    {"1e4933", '.', kNotANumber},
    {"1e4999", '.', kNotANumber},
    {"1e5000", '.', kNotANumber},
    {"1e-5000", '.', kNotANumber},
    {"0e5000", '.', kNotANumber},  // the exponent is read, and rejected, whatever the mantissa
    {"1e05000", '.', kNotANumber},
    {"\t1.75", '.', kNotANumber},
    {"1.75\t", '.', kNotANumber},
    {"\xC2\xA0"
     "1.75",
     '.', kNotANumber},  // no-break space
    {"\xE3\x80\x80"
     "1.75",
     '.', kNotANumber},                                          // ideographic space
    {"\xEF\xBC\x91\xEF\xBC\x97\xEF\xBC\x95", '.', kNotANumber},  // full-width digits
    {"1\xEF\xBC\x8E"
     "75",
     '.', kNotANumber},  // full-width full stop
    {"++1", '.', kNotANumber},
    {"+-1", '.', kNotANumber},
    {"1e5e5", '.', kNotANumber},
    {"1.75.", '.', kNotANumber},
    {"Edit4", '.', kNotANumber},
    {"abc", '.', kNotANumber},
    {"%s%n%x", '.', kNotANumber},
    {"1..", '.', kNotANumber},
    {"1e 5", '.', kNotANumber},
    {"1 e5", '.', kNotANumber},
    {"1.75", ',', kNotANumber},
};

// A text and the double it rounds to.
struct DoubleAnswer {
  const char* text;
  double value;
};

inline constexpr DoubleAnswer kDoubleAnswers[] = {
    {"1.7976931348623157e308", 1.7976931348623157e308},
    {"-1.7976931348623157e308", -1.7976931348623157e308},
    {"2.2250738585072014e-308", 2.2250738585072014e-308},  // the least normal double
    {"1e-310", 1e-310},                                    // subnormal, no error
    {"4.9406564584124654e-324", 4.9406564584124654e-324},  // the least subnormal
    {"2.4703282292062328e-324", 4.9406564584124654e-324},  // just above half of it
    {"2.4703282292062327e-324", 0.0},                      // just below half of it
    {"1e-400", 0.0},
    {"-1e-400", -0.0},
};

// A value, widened from a double, and its text with a decimal symbol.
struct NumberAnswer {
  double value;
  char decimal;
  const char* text;
};

inline constexpr NumberAnswer kNumberAnswers[] = {
    {22.857142857142858, '.', "22.8571428571429"},  // 70 / 1.75²
    {23.437499999999996, '.', "23.4375"},           // 60 / 1.6²
    {24.44444444444445, '.', "24.4444444444445"},   // just below a tie, raised at the 16th digit
    {11.20293847566575, '.', "11.2029384756658"},
    {0.30000000000000004, '.', "0.3"},
    {100, '.', "100"},
    {0.5, '.', "0.5"},
    {1.0 / 3, '.', "0.333333333333333"},
    {2.0 / 3, '.', "0.666666666666667"},
    {-22.5, '.', "-22.5"},
    {0.0, '.', "0"},
    {-0.0, '.', "0"},
    {0.0001, '.', "0.0001"},
    {0.00001, '.', "1E-5"},
    {0.00000015, '.', "1.5E-7"},
    {999999999999999, '.', "999999999999999"},
    {999999999999999.9, '.', "1E15"},  // nines carry into a new leading digit
    {1e15, '.', "1E15"},
    {1234567890123456.0, '.', "1.23456789012346E15"},
    {123456789012345678.0, '.', "1.23456789012346E17"},
    {std::numeric_limits<double>::max(), '.', "1.79769313486232E308"},
    {std::numeric_limits<double>::denorm_min(), '.', "4.94065645841247E-324"},
    {0x1p-681, '.', "9.96719495109757E-206"},
    {std::numeric_limits<double>::infinity(), '.', "INF"},
    {-std::numeric_limits<double>::infinity(), '.', "-INF"},
    {std::numeric_limits<double>::quiet_NaN(), '.', "NAN"},
    {-std::numeric_limits<double>::quiet_NaN(), '.', "NAN"},
    {0.002285714285714286, '.', "0.00228571428571429"},
    {7e307, '.', "7E307"},
    {-1.5e-300, '.', "-1.5E-300"},
    {120, '.', "120"},
    {0.00099999999999999999, '.', "0.001"},
    {22.857142857142858, ',', "22,8571428571429"},
    {0.00000015, ',', "1,5E-7"},
};

// The verdict of each band, 1 to 5.
inline constexpr const char* kVerdicts[6] = {
    "",
    "您的體重過瘦",
    "您的體重屬於正常",
    "您的體重屬於肥胖",
    "您的體重屬於肥胖第一級",
    "您的體重屬於肥胖第二級",
};

// A weight and a height text, and either the BMI (its double, text and band) or the first
// error met (its class name and message).
struct AssessmentAnswer {
  const char* weight;
  const char* height;
  const char* bmi_text;
  int band;
  double bmi;
  const char* error_kind;  // nullptr when there is a BMI
  const char* message;
};

constexpr AssessmentAnswer Ok(const char* weight, const char* height, const char* text, int band,
                              double bmi) {
  return {weight, height, text, band, bmi, nullptr, nullptr};
}
constexpr AssessmentAnswer Fails(const char* weight, const char* height, const char* kind,
                                 const char* message) {
  return {weight, height, nullptr, 0, 0, kind, message};
}

inline constexpr char kOverflow[] = "Floating point overflow";
inline constexpr char kZeroDivide[] = "Floating point division by zero";
inline constexpr char kInvalidOp[] = "Invalid floating point operation";

inline constexpr AssessmentAnswer kAssessmentAnswers[] = {
    Ok("70", "1.75", "22.8571428571429", 2, 22.857142857142858),
    // Exact boundaries fall into the upper band.
    Ok("41.625", "1.5", "18.5", 2, 18.5),
    Ok("51.75", "1.5", "23", 3, 23),
    Ok("56.25", "1.5", "25", 4, 25),
    Ok("67.5", "1.5", "30", 5, 30),
    // Extended precision decides these (double-only arithmetic lands in the other band).
    Ok("58.88", "1.6", "23", 3, 23),
    Ok("59.94", "1.8", "18.5", 2, 18.5),
    Ok("84.64", "1.84", "25", 3, 24.999999999999996),
    // The verdict follows the double, not its 15-digit text.
    Ok("64", "1.6", "25", 3, 24.999999999999996),
    Ok("76.8", "1.6", "30", 4, 29.999999999999996),
    Ok("72.25", "1.7", "25", 4, 25),
    Ok("60", "1.6", "23.4375", 3, 23.437499999999996),
    Ok("35.2", "1.20", "24.4444444444445", 3, 24.44444444444445),
    Ok("30.5", "1.65", "11.2029384756658", 1, 11.20293847566575),
    // Centimetres, signs, zero: no error and no warning.
    Ok("70", "175", "0.00228571428571429", 1, 0.002285714285714286),
    Ok("-70", "1.75", "-22.8571428571429", 1, -22.857142857142858),
    Ok("70", "-1.75", "22.8571428571429", 2, 22.857142857142858),
    Ok("0", "1.75", "0", 1, 0.0),
    Ok("-0", "1.75", "0", 1, -0.0),
    Ok("70", "1e200", "0", 1, 0.0),  // the quotient underflows to zero silently
    Ok("70", "1e-153", "7E307", 5, 0x1.8ebbb5516e5acp+1022),
    Ok("5e-324", "1", "4.94065645841247E-324", 1, 4.9406564584124654e-324),  // subnormal weight
    // The faults, in their order.
    Fails("Edit4", "Edit3", "EConvertError", "'Edit4' is not a valid floating point value"),
    Fails("abc", "0", "EConvertError", "'abc' is not a valid floating point value"),
    Fails("", "1.75", "EConvertError", "'' is not a valid floating point value"),
    Fails("70", "abc", "EConvertError", "'abc' is not a valid floating point value"),
    Fails(" 1,75 ", "1.75", "EConvertError", "' 1,75 ' is not a valid floating point value"),
    Fails("1e309", "abc", "EOverflow", kOverflow),
    Fails("1e309", "no number", "EOverflow", kOverflow),
    Fails("-1e309", "0", "EOverflow", kOverflow),
    Fails("-1e309", "1.75", "EOverflow", kOverflow),
    Fails("70", "1e309", "EOverflow", kOverflow),
    Fails("1e4933", "1e309", "EConvertError", "'1e4933' is not a valid floating point value"),
    Fails("70", "0", "EZeroDivide", kZeroDivide),
    Fails("0", "0", "EInvalidOp", kInvalidOp),
    Fails("-0", "-.", "EInvalidOp", kInvalidOp),
    Fails("70", "1e-400", "EZeroDivide", kZeroDivide),
    Fails("1e-400", "1e-400", "EInvalidOp", kInvalidOp),
    Fails("70", "1e-200", "EOverflow", kOverflow),  // the square stays non-zero in extended
    Fails("70", "1e-154", "EOverflow", kOverflow),
    Fails("1e308", "0.5", "EOverflow", kOverflow),
};

}  // namespace bmi::test
