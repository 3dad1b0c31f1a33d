// An exact model of the conversions and the assessment, written from their rules on MPFR: every
// extended step is rounded to 64 bits with the 15-bit exponent range and denormals emulated,
// every double rounding to 53 bits with the double range and subnormals. It shares no code with
// the implementation but the struct of a value's fields, so the sweep compares two independent
// derivations bit for bit.
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/ExtendedFormat.h"

namespace ref {

rt::ExtendedBits WidenDouble(double d);  // exact

enum class Fault { kNone, kConvertError, kOverflow, kZeroDivide, kInvalidOp };
const char* FaultName(Fault f);  // the error kind's class name, "" for none

struct Number {
  bool valid = false;  // false: the text is not a number
  rt::ExtendedBits value{};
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
  rt::ExtendedBits ScaleByPowerOfTen(rt::ExtendedBits x, std::int32_t n);
  // Round to nearest even at 53 bits, subnormals included; overflow past the largest double.
  Rounded RoundToDouble(rt::ExtendedBits x);
  // weight ÷ height² in extended precision, rounded to a double; fault for a zero square or an
  // overflowing quotient.
  Fault BodyMassIndex(double weight, double height, double* bmi);
  std::string NumberToText(rt::ExtendedBits value, char decimal);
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
