// Fuzzes TextToNumber and the assessment as the window runs it. The input is one settings byte
// (the caller's x87 control word, the decimal symbol) and then the weight text, a line feed and
// the height text. The oracle checks what must hold for every input: a value or exactly the
// conversion message; a finite BMI whose verdict is the one of its band; the caller's
// floating-point unit untouched.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assessment/Assessment.h"
#include "assessment/NumberSettings.h"
#include "assessment/TextToNumber.h"
#include "runtime/Exception.h"
#include "runtime/Extended.h"
#include "runtime/HasX87.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/X87Probe.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view weight, std::string_view height) {
  std::fprintf(stderr, "invariant broken: %s\nweight: '%.*s'\nheight: '%.*s'\n", what,
               static_cast<int>(weight.size()), weight.data(), static_cast<int>(height.size()),
               height.data());
  std::abort();
}

#if BMI_HAS_X87
using x87probe::ControlWord;
using x87probe::PendingFlags;
using x87probe::SetControlWord;
#else
std::uint16_t ControlWord() { return 0; }
void SetControlWord(std::uint16_t) {}
unsigned PendingFlags() { return 0; }
#endif

// Start-up, 53-bit and 24-bit precision, the three directed roundings, faults unmasked.
constexpr std::uint16_t kCallerWords[8] = {0x037F, 0x027F, 0x007F, 0x0B7F,
                                           0x077F, 0x0F7F, 0x1332, 0x037F};

using bmi::test::kVerdicts;
using bmi::test::NotANumber;

// The number syntax, read independently of the implementation. Also reports roughly how large
// the value is, so that a rejection of a well-formed text can be told apart from a fault.
struct Shape {
  bool well_formed = false;
  bool negative = false;
  long significant_digits = 0;  // mantissa digits after its leading zeros
  long decimal_exponent = 0;    // the value lies near 10^decimal_exponent
};

Shape ShapeOf(std::string_view t, char decimal) {
  Shape s;
  std::size_t i = 0;
  auto digit = [&](std::size_t j) { return j < t.size() && t[j] >= '0' && t[j] <= '9'; };
  while (i < t.size() && t[i] == ' ') ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) s.negative = t[i++] == '-';
  bool any = false, nonzero = false;
  long fraction_digits = 0;
  for (; digit(i); ++i, any = true) {
    nonzero |= t[i] != '0';
    if (nonzero) ++s.significant_digits;
  }
  if (i < t.size() && t[i] == decimal) {
    for (++i, any = true; digit(i); ++i) {
      nonzero |= t[i] != '0';
      if (nonzero) ++s.significant_digits;
      ++fraction_digits;
    }
  }
  if (!any) return s;
  long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool minus = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) minus = t[i++] == '-';
    while (digit(i) && exponent < 500) exponent = exponent * 10 + (t[i++] - '0');
    if (minus) exponent = -exponent;
  }
  while (i < t.size() && t[i] == ' ') ++i;
  s.well_formed = i == t.size();
  // The mantissa's digits as an integer have significant_digits digits.
  s.decimal_exponent = nonzero ? s.significant_digits - fraction_digits + exponent : -100000;
  return s;
}

void CheckEnvironment(std::uint16_t caller, std::string_view w, std::string_view h) {
  if (ControlWord() != caller) Fail("the caller's control word changed", w, h);
  if (PendingFlags() != 0) Fail("a floating-point flag is left pending", w, h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char decimal = (data[0] & 0x08) ? ',' : '.';
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = input.find('\n');
  const std::string_view weight = input.substr(0, cut);
  const std::string_view height = cut == std::string_view::npos ? "1.75" : input.substr(cut + 1);

  SetControlWord(kCallerWords[data[0] & 0x07]);
  const std::uint16_t caller = ControlWord();

  // TextToNumber alone: a finite value with the text's sign, or exactly the message.
  const Shape shape = ShapeOf(weight, decimal);
  bool weight_converts = false;
  try {
    const rt::Extended x = bmi::TextToNumberWith<rt::Arith>(weight, decimal);
    weight_converts = true;
    const std::uint16_t se = rt::Arith::SignExponent(x);
    if (!shape.well_formed) Fail("a text that is no number was accepted", weight, height);
    if ((se & 0x7FFF) == 0x7FFF) Fail("an infinity or NaN was returned", weight, height);
    if (((se & 0x8000) != 0) != shape.negative) Fail("the sign was lost", weight, height);
  } catch (const rt::EConvertError& e) {
    if (e.Message() != NotANumber(weight)) Fail("wrong conversion message", weight, height);
    // A well-formed text may only fail by leaving the extended range (about 10^4932).
    if (shape.well_formed && shape.significant_digits < 4930 && shape.decimal_exponent < 4930) {
      Fail("a well-formed text of moderate size was rejected", weight, height);
    }
  }
  CheckEnvironment(caller, weight, height);

  // The whole assessment, as the window runs it.
  bmi::DecimalSymbol = decimal;
  try {
    const bmi::Assessment a = bmi::Assess(weight, height);
    if (!weight_converts)
      Fail("an assessment passed a weight that does not convert", weight, height);
    if (!std::isfinite(a.bmi)) Fail("an infinite or NaN BMI", weight, height);
    const int band = 1 + (a.bmi >= 18.5) + (a.bmi >= 23.0) + (a.bmi >= 25.0) + (a.bmi >= 30.0);
    if (a.verdict != kVerdicts[band]) Fail("the verdict is not the BMI's band", weight, height);
    if (a.bmi_text.empty() || a.bmi_text.size() > 22 ||
        a.bmi_text.find_first_not_of("0123456789-E.,") != std::string::npos) {
      Fail("a malformed BMI text", weight, height);
    }
  } catch (const rt::EConvertError& e) {
    const bool names_weight = e.Message() == NotANumber(weight);
    const bool names_height = e.Message() == NotANumber(height);
    if (weight_converts ? !names_height : !names_weight) {
      Fail("the conversion error names the wrong text or is malformed", weight, height);
    }
  } catch (const rt::EOverflow& e) {
    if (e.Message() != "Floating point overflow") Fail("wrong overflow message", weight, height);
    if (!weight_converts)
      Fail("overflow reported before the weight's conversion error", weight, height);
  } catch (const rt::EZeroDivide& e) {
    if (e.Message() != "Floating point division by zero") Fail("wrong message", weight, height);
    if (!weight_converts) Fail("a division fault before the weight's error", weight, height);
  } catch (const rt::EInvalidOp& e) {
    if (e.Message() != "Invalid floating point operation") Fail("wrong message", weight, height);
    if (!weight_converts) Fail("an invalid operation before the weight's error", weight, height);
  } catch (...) {
    Fail("an unexpected kind of error", weight, height);
  }
  CheckEnvironment(caller, weight, height);

  SetControlWord(0x037F);
  return 0;
}
