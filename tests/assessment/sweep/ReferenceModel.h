// An exact model of the conversions and the assessment, written from their rules on MPFR: every
// extended step is rounded to 64 bits with the 15-bit exponent range and denormals emulated,
// every double rounding to 53 bits with the double range and subnormals. It shares no code with
// the implementation, so the sweep compares two independent derivations bit for bit.
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ref {

// An 80-bit extended value by its fields: the 64-bit significand with its explicit integer
// bit, and the sign bit over the biased 15-bit exponent.
struct Bits80 {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  bool operator==(const Bits80&) const = default;
};

std::string ToString(Bits80 b);  // "SSSS:MMMMMMMMMMMMMMMM" in hex
Bits80 WidenDouble(double d);    // exact

enum class Fault { kNone, kConvertError, kOverflow, kZeroDivide, kInvalidOp };
const char* FaultName(Fault f);  // the error kind's class name, "" for none

struct Number {
  bool valid = false;  // false: the text is not a number
  Bits80 value;
};

struct Rounded {
  bool overflow = false;
  double value = 0;
};

struct Outcome {
  Fault fault = Fault::kNone;
  std::string message;  // the error's message, when there is a fault
  double bmi = 0;
  std::string bmi_text;
  int band = 0;  // 1 to 5
};

// Sets MPFR's exponent range to the extended format's for its lifetime; one at a time.
class Model {
 public:
  Model();
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  Number TextToNumber(std::string_view text, char decimal);
  Bits80 ScaleByPowerOfTen(Bits80 x, std::int32_t n);
  // Round to nearest even at 53 bits, subnormals included; overflow past the largest double.
  Rounded RoundToDouble(Bits80 x);
  // weight ÷ height² in extended precision, rounded to a double; fault for a zero square or an
  // overflowing quotient.
  Fault BodyMassIndex(double weight, double height, double* bmi);
  std::string NumberToText(Bits80 value, char decimal);
  static int Band(double bmi);
  Outcome Assess(std::string_view weight_text, std::string_view height_text, char decimal);

  // The double nearest to a decimal text (a single correct rounding), for texts in the normal
  // double range.
  double NearestDouble(const std::string& decimal_text);

 private:
  void Scale(mpfr_ptr x, std::int64_t n);
  int DecimalExponentEstimate(long e);

  mpfr_exp_t saved_emin_, saved_emax_;
  mpfr_t acc_, tmp_, log10_2_;
  mpfr_t small_[32], medium_[16], large_[10];  // index 0 of medium and large unused
};

}  // namespace ref
