/*
 * MPFR computes, at 64 bits of precision and with the extended exponent range, what each
 * conversion should give: a text to an extended value, an extended value to a double, the BMI, the
 * text of a number, the band, and a whole assessment with its fault and message. Values enter and
 * leave as ExtendedBits through Load and Store, which throw a logic_error for anything the format
 * cannot hold. A Model owns the accumulators acc_ and tmp_, which its methods share and overwrite,
 * and the tables of powers of ten. It also narrows MPFR's global exponent range for as long as it
 * lives.
 */
#include "ReferenceModel.h"

#include <gmp.h>

#include <bit>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace ref {
namespace {

// mpfr_set_ui and mpz_get_ui carry whole 64-bit significands, so unsigned long must hold them.
static_assert(sizeof(unsigned long) == 8, "the model moves 64-bit significands as unsigned long");

// The least extended denormal, 2^-16445, is 0.5 × 2^-16444 in MPFR's convention; the largest
// finite value lies below 2^16384.
constexpr mpfr_exp_t kExtendedEmin = -16444;
constexpr mpfr_exp_t kExtendedEmax = 16384;
// A biased exponent of 16383 stands for 2^0.
constexpr long kBias = 16383;
constexpr mpfr_rnd_t N = MPFR_RNDN;

// Completes a 64-bit operation whose ternary value is t: denormals get the precision left.
void Denormalize(mpfr_ptr x, int t) { mpfr_subnormalize(x, t, N); }

// The value built is significand × 2^(biased − 16383 − 63). A biased zero counts as 1, as
// denormals do, and a 64-bit significand keeps this exact: {0x8000000000000000, 0x3FFF} is 2^63 ×
// 2^−63 = 1. With the all-ones exponent, any bit below the integer bit gives a NaN; otherwise the
// value is an infinity.
void Load(mpfr_ptr r, rt::ExtendedBits b) {
  const long biased = b.sign_exponent & 0x7FFF;
  const bool negative = (b.sign_exponent & 0x8000) != 0;
  if (biased == 0x7FFF) {
    if ((b.significand << 1) != 0) {
      mpfr_set_nan(r);
    } else {
      mpfr_set_inf(r, negative ? -1 : 1);
    }
    return;
  }
  mpfr_set_ui(r, b.significand, N);
  mpfr_mul_2si(r, r, (biased == 0 ? 1 : biased) - kBias - 63, N);
  if (negative) mpfr_neg(r, r, N);
}

// Zeros keep their sign, and every NaN gets one encoding. Example: 1 has get_exp 1, so e = 0 and
// biased = 16383; get_z_2exp gives m = 2^63 and e2 = −63, so shift = 0 and the significand is
// 2^63.
rt::ExtendedBits Store(mpfr_srcptr x) {
  const std::uint16_t sign = mpfr_signbit(x) ? 0x8000 : 0;
  if (mpfr_nan_p(x)) return {0xC000000000000000u, 0x7FFF};
  if (mpfr_inf_p(x)) return {0x8000000000000000u, static_cast<std::uint16_t>(sign | 0x7FFF)};
  if (mpfr_zero_p(x)) return {0, sign};
  const long e = mpfr_get_exp(x) - 1;  // 2^e <= |x| < 2^(e+1)
  const long biased = e + kBias;
  if (biased >= 0x7FFF) throw std::logic_error("model value beyond the extended range");
  mpz_t m;
  mpz_init(m);
  const long e2 = mpfr_get_z_2exp(m, x);  // x = m × 2^e2
  mpz_abs(m, m);
  // A normal significand is |x| × 2^(63 - e); a denormal one |x| × 2^16445.
  const long shift = e2 + (biased >= 1 ? 63 - e : 16445);
  if (shift >= 0) {
    mpz_mul_2exp(m, m, static_cast<unsigned long>(shift));
  } else {
    // A set bit among those shifted out means the value needs bits the format lacks; mpz_scan1
    // gives the index of the lowest set bit.
    if (mpz_scan1(m, 0) < static_cast<unsigned long>(-shift)) {
      mpz_clear(m);
      throw std::logic_error("model value not representable in the extended format");
    }
    mpz_tdiv_q_2exp(m, m, static_cast<unsigned long>(-shift));
  }
  if (mpz_sizeinbase(m, 2) > 64) {
    mpz_clear(m);
    throw std::logic_error("model significand wider than 64 bits");
  }
  const std::uint64_t significand = mpz_get_ui(m);
  mpz_clear(m);
  // Denormals are stored with a biased exponent of zero.
  return {significand, static_cast<std::uint16_t>(sign | (biased >= 1 ? biased : 0))};
}

// The value is the digits as an integer × 10^(exponent − fraction_digits).
struct Syntax {
  bool negative = false;
  std::string digits;  // the mantissa's digits, integer part then fraction part
  std::int64_t fraction_digits = 0;
  std::int64_t exponent = 0;
};

// The number syntax, read one byte at a time; false when the text is not a number.
bool Parse(std::string_view text, char decimal, Syntax* out) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto digit_at = [&](std::size_t j) { return j < n && text[j] >= '0' && text[j] <= '9'; };
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) out->negative = text[i++] == '-';
  // This counts the digits and the decimal symbol, so a mantissa such as ",5" or "5," passes the
  // check below.
  std::size_t mantissa_chars = 0;
  while (digit_at(i)) {
    out->digits += text[i++];
    ++mantissa_chars;
  }
  if (i < n && text[i] == decimal) {
    ++i;
    ++mantissa_chars;
    while (digit_at(i)) {
      out->digits += text[i++];
      ++out->fraction_digits;
    }
  }
  // A text with no mantissa, such as "e5" or spaces alone, is not a number.
  if (mantissa_chars == 0) return false;
  // An 'e' with no digits after it leaves the exponent at 0, and the text is still accepted.
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool minus = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    std::int64_t counter = 0;
    while (digit_at(i) && counter < 500) counter = counter * 10 + (text[i++] - '0');
    out->exponent = minus ? -counter : counter;
  }
  while (i < n && text[i] == ' ') ++i;
  // Any byte left over, such as a letter or a second sign, makes the text invalid.
  return i == n;
}

// Only the arithmetic faults have fixed texts; Assess builds the conversion message from the text
// itself.
const char* FaultMessage(Fault f) {
  switch (f) {
    case Fault::kOverflow:
      return "Floating point overflow";
    case Fault::kZeroDivide:
      return "Floating point division by zero";
    case Fault::kInvalidOp:
      return "Invalid floating point operation";
    default:
      return "";
  }
}

}  // namespace

// The widening is exact. For a subnormal with fraction 1, s = 63, so the significand is 2^63 and
// the biased exponent is 16383 + 63 − 1074 − 63, which is 2^−1074. NaN payloads are kept, shifted
// under the integer bit.
rt::ExtendedBits WidenDouble(double d) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  const std::uint16_t sign = (bits >> 63) ? 0x8000 : 0;
  const long exponent = static_cast<long>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    return {(std::uint64_t{1} << 63) | (fraction << 11), static_cast<std::uint16_t>(sign | 0x7FFF)};
  }
  if (exponent == 0) {
    if (fraction == 0) return {0, sign};
    // fraction × 2^-1074, normalised so that the integer bit is set.
    const int s = std::countl_zero(fraction);
    return {fraction << s, static_cast<std::uint16_t>(sign | (kBias + 63 - 1074 - s))};
  }
  return {(std::uint64_t{1} << 63) | (fraction << 11),
          static_cast<std::uint16_t>(sign | (exponent - 1023 + kBias))};
}

const char* FaultName(Fault f) {
  switch (f) {
    case Fault::kConvertError:
      return "EConvertError";
    case Fault::kOverflow:
      return "EOverflow";
    case Fault::kZeroDivide:
      return "EZeroDivide";
    case Fault::kInvalidOp:
      return "EInvalidOp";
    default:
      return "";
  }
}

// Every rounded step then overflows or goes denormal where the extended format would. The tables
// hold small_ 10^0..10^31, medium_ 10^(32j) and large_ 10^(512i); log10_2_ has 256 bits for
// DecimalExponentEstimate.
Model::Model() : saved_emin_(mpfr_get_emin()), saved_emax_(mpfr_get_emax()) {
  mpfr_set_emin(kExtendedEmin);
  mpfr_set_emax(kExtendedEmax);
  mpfr_inits2(64, acc_, tmp_, static_cast<mpfr_ptr>(nullptr));
  mpfr_init2(log10_2_, 256);
  mpfr_set_ui(log10_2_, 2, N);
  mpfr_log10(log10_2_, log10_2_, N);
  // Each constant is 10^k correctly rounded to 64 bits; all lie inside the extended range.
  for (int k = 0; k < 32; ++k) {
    mpfr_init2(small_[k], 64);
    mpfr_ui_pow_ui(small_[k], 10, static_cast<unsigned long>(k), N);
  }
  for (int j = 0; j < 16; ++j) {
    mpfr_init2(medium_[j], 64);
    mpfr_ui_pow_ui(medium_[j], 10, static_cast<unsigned long>(32 * j), N);
  }
  for (int i = 0; i < 10; ++i) {
    mpfr_init2(large_[i], 64);
    mpfr_ui_pow_ui(large_[i], 10, static_cast<unsigned long>(512 * i), N);
  }
}

// Restores the exponent range that was saved on construction.
Model::~Model() {
  mpfr_clears(acc_, tmp_, log10_2_, static_cast<mpfr_ptr>(nullptr));
  for (auto& f : small_) mpfr_clear(f);
  for (auto& f : medium_) mpfr_clear(f);
  for (auto& f : large_) mpfr_clear(f);
  mpfr_set_emin(saved_emin_);
  mpfr_set_emax(saved_emax_);
}

// k is split so that k = k%32 + 32 × ((k/32)%16) + 512 × (k/512): 1234 gives 18, 6 and 2, since 18
// + 192 + 1024 = 1234. Each factor is applied with its own rounding to 64 bits. At n ≤ −5120 the
// result is +0 at once, and the tables reach only k < 5120.
void Model::Scale(mpfr_ptr x, std::int64_t n) {
  if (n == 0) return;
  if (n <= -5120) {
    mpfr_set_zero(x, 1);
    return;
  }
  if (n >= 5120) throw std::logic_error("scaling by 10^5120 or more is never asked for");
  const bool divide = n < 0;
  const unsigned long k = static_cast<unsigned long>(divide ? -n : n);
  auto apply = [&](mpfr_srcptr factor) {
    Denormalize(x, divide ? mpfr_div(x, x, factor, N) : mpfr_mul(x, x, factor, N));
  };
  if (k % 32 != 0) apply(small_[k % 32]);
  if ((k / 32) % 16 != 0) apply(medium_[(k / 32) % 16]);
  if (k / 512 != 0) apply(large_[k / 512]);
}

rt::ExtendedBits Model::ScaleByPowerOfTen(rt::ExtendedBits x, std::int32_t n) {
  Load(acc_, x);
  Scale(acc_, n);
  return Store(acc_);
}

// Each digit is folded in as acc × 10 + d, with both steps rounded and made denormal where needed;
// Scale then applies the exponent in one pass. "1,75" with ',' gives 175 × 10^−2. An empty Number
// means the text is invalid.
Number Model::TextToNumber(std::string_view text, char decimal) {
  Syntax syntax;
  if (!Parse(text, decimal, &syntax)) return {};
  // Flags are cleared so that only this conversion's overflow counts, even if scaling later takes
  // the value back into range.
  mpfr_clear_flags();
  mpfr_set_zero(acc_, 1);
  for (char c : syntax.digits) {
    Denormalize(acc_, mpfr_mul_ui(acc_, acc_, 10, N));
    Denormalize(acc_, mpfr_add_ui(acc_, acc_, static_cast<unsigned long>(c - '0'), N));
  }
  Scale(acc_, syntax.exponent - syntax.fraction_digits);
  if (mpfr_overflow_p() || mpfr_nanflag_p()) return {};
  // The sign is applied last, so "-0" gives a negative zero.
  if (syntax.negative) mpfr_neg(acc_, acc_, N);
  return {true, Store(acc_)};
}

Rounded Model::RoundToDouble(rt::ExtendedBits x) {
  Load(tmp_, x);
  if (mpfr_nan_p(tmp_)) throw std::logic_error("a NaN is never rounded to double");
  if (mpfr_inf_p(tmp_)) return {true, 0};
  const bool negative = mpfr_signbit(tmp_) != 0;
  if (mpfr_zero_p(tmp_)) return {false, negative ? -0.0 : 0.0};
  const long e = mpfr_get_exp(tmp_);  // 2^(e-1) <= |x| < 2^e
  // Normal doubles keep 53 bits; below 2^-1022 the bits down to 2^-1074 are left.
  const long precision = e >= -1021 ? 53 : e + 1074;
  double d;
  if (precision >= 1) {
    mpfr_t r;
    mpfr_init2(r, precision);
    mpfr_set(r, tmp_, N);
    // Near the top of the extended range the rounding can leave it for an infinity.
    const bool overflow = mpfr_inf_p(r) || mpfr_get_exp(r) > 1024;
    d = overflow ? 0 : mpfr_get_d(r, N);
    mpfr_clear(r);
    if (overflow) return {true, 0};
  } else if (precision == 0) {
    // 2^-1075 <= |x| < 2^-1074: exactly half the least subnormal goes to the even zero.
    mpfr_abs(tmp_, tmp_, N);
    d = mpfr_cmp_ui_2exp(tmp_, 1, -1075) == 0 ? 0.0 : std::ldexp(1.0, -1074);
    if (negative) d = -d;
  } else {
    // Below half the least subnormal, the value goes to a zero of its own sign, with no fault.
    d = negative ? -0.0 : 0.0;
  }
  return {false, d};
}

// Both doubles load exactly into 64 bits. A zero square gives ZeroDivide, or InvalidOp when the
// weight is also zero, as for 0/0.
Fault Model::BodyMassIndex(double weight, double height, double* bmi) {
  mpfr_set_d(acc_, height, N);
  Denormalize(acc_, mpfr_sqr(acc_, acc_, N));
  if (mpfr_zero_p(acc_)) return weight == 0 ? Fault::kInvalidOp : Fault::kZeroDivide;
  mpfr_set_d(tmp_, weight, N);
  Denormalize(acc_, mpfr_div(acc_, tmp_, acc_, N));
  const Rounded r = RoundToDouble(Store(acc_));
  if (r.overflow) return Fault::kOverflow;
  *bmi = r.value;
  return Fault::kNone;
}

// This is floor(e × log10 2) + 1 for a value in [2^e, 2^(e+1)). For e = 4, 1.204 gives E = 2; for
// e = 3, E = 1, which is one too low for 12, and NumberToText corrects it.
int Model::DecimalExponentEstimate(long e) {
  mpfr_t t;
  mpfr_init2(t, 256);
  mpfr_mul_si(t, log10_2_, e, N);
  const long floor = mpfr_get_si(t, MPFR_RNDD);
  mpfr_clear(t);
  return static_cast<int>(floor) + 1;
}

std::string Model::NumberToText(rt::ExtendedBits value, char decimal) {
  const long biased = value.sign_exponent & 0x7FFF;
  const bool negative = (value.sign_exponent & 0x8000) != 0;
  if (biased == 0) return "0";
  if (biased == 0x7FFF) {
    if ((value.significand >> 63) != 0 && (value.significand << 1) != 0) return "NAN";
    return negative ? "-INF" : "INF";
  }
  Load(acc_, {value.significand, static_cast<std::uint16_t>(biased)});
  int E = DecimalExponentEstimate(mpfr_get_exp(acc_) - 1);

  // This leaves 18 integer digits, or 19 when E was too low; the check below divides those by 10
  // and raises E. For 22.857142857142858, E = 2 and the result is about 228571428571428580.
  Scale(acc_, 18 - E);
  mpfr_rint(acc_, acc_, N);
  mpfr_set_ui(tmp_, 1000000000000000000ul, N);
  if (mpfr_cmp(acc_, tmp_) >= 0) {
    Denormalize(acc_, mpfr_div_ui(acc_, acc_, 10, N));
    ++E;
  }
  mpfr_rint(acc_, acc_, N);
  const unsigned long x = mpfr_get_ui(acc_, N);
  if (x < 100000000000000000ul || x >= 1000000000000000000ul) {
    throw std::logic_error("the scaled value has not 18 digits");
  }

  // 15 digits; a sixteenth digit of 5 or more raises the last one.
  unsigned long head = x / 1000;
  if ((x / 100) % 10 >= 5) ++head;
  std::string digits;
  // Raising 999999999999999 gives 10^15, which is written as "1" with E one higher.
  if (head == 1000000000000000ul) {
    digits = "1";
    ++E;
  } else {
    digits = std::to_string(head);
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();

  std::string text = negative ? "-" : "";
  const int count = static_cast<int>(digits.size());
  // 0.0001 has E = −3 and stays fixed as "0.0001", while 1.5e−7 has E = −6 and gives "1.5E-7"; the
  // printed exponent is E − 1.
  if (E > 15 || E < -3) {
    text += digits[0];
    if (count > 1) text += decimal + digits.substr(1);
    text += 'E';
    text += std::to_string(E - 1);  // to_string writes "-" and no leading zeros
  } else if (E >= 1) {
    // 100 has digits "1" and E = 3, so two zeros are appended.
    if (count <= E) {
      text += digits + std::string(static_cast<std::size_t>(E - count), '0');
    } else {
      text += digits.substr(0, static_cast<std::size_t>(E)) + decimal +
              digits.substr(static_cast<std::size_t>(E));
    }
  } else {
    text += std::string("0") + decimal + std::string(static_cast<std::size_t>(-E), '0') + digits;
  }
  return text;
}

// The band counts the cut-offs at or below bmi; a NaN passes none and lands in band 1.
int Model::Band(double bmi) {
  int band = 1;
  for (double cut : {18.5, 23.0, 25.0, 30.0}) band += bmi >= cut ? 1 : 0;
  return band;
}

// The weight is converted before the height, and the first fault ends the assessment with its
// message; a conversion error quotes the text exactly as given.
Outcome Model::Assess(std::string_view weight_text, std::string_view height_text, char decimal) {
  Outcome out;
  double values[2];
  const std::string_view texts[2] = {weight_text, height_text};
  for (int i = 0; i < 2; ++i) {
    const Number n = TextToNumber(texts[i], decimal);
    if (!n.valid) {
      out.fault = Fault::kConvertError;
      out.message = "'" + std::string(texts[i]) + "' is not a valid floating point value";
      return out;
    }
    const Rounded r = RoundToDouble(n.value);
    if (r.overflow) {
      out.fault = Fault::kOverflow;
      out.message = FaultMessage(out.fault);
      return out;
    }
    values[i] = r.value;
  }
  out.fault = BodyMassIndex(values[0], values[1], &out.bmi);
  if (out.fault != Fault::kNone) {
    out.message = FaultMessage(out.fault);
    return out;
  }
  // The text is made from the double widened exactly, as the implementation's extended value would
  // be.
  out.bmi_text = NumberToText(WidenDouble(out.bmi), decimal);
  out.band = Band(out.bmi);
  return out;
}

// The text is rounded once, straight to 53 bits, for comparison with the two-step rounding of the
// conversions.
double Model::NearestDouble(const std::string& decimal_text) {
  mpfr_t r;
  mpfr_init2(r, 53);
  mpfr_strtofr(r, decimal_text.c_str(), nullptr, 10, N);
  const double d = mpfr_get_d(r, N);
  mpfr_clear(r);
  return d;
}

}  // namespace ref
