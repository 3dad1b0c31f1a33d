// The random and boundary sweep: the conversions and the assessment against the exact model, bit
// for bit, on random and hand-picked texts and values. The number of random cases is
// SweepCases() (SweepSize.h); the seed comes from BMI_SWEEP_SEED.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ReferenceModel.h"
#include "assessment/Assessment.h"
#include "assessment/NumberToText.h"
#include "assessment/ScaleByPowerOfTen.h"
#include "assessment/TextToNumber.h"
#include "runtime/Exception.h"
#include "runtime/ExtendedFormat.h"
#include "tests/support/Arithmetics.h"
#include "tests/support/ExtendedValues.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/SweepSize.h"
#include "tests/support/TextGenerator.h"

namespace {

using bmi::test::FieldsOf;
using bmi::test::Hex;
using bmi::test::kVerdicts;
using bmi::test::SweepCases;
using bmi::test::TextGenerator;
using bmi::test::ValueOf;

// strtoull with base 0 reads decimal, 0x-prefixed hex or 0-prefixed octal, and text with no digits
// gives 0; each test adds its own offset to this seed so the suites draw different streams.
std::uint64_t Seed() {
  if (const char* env = std::getenv("BMI_SWEEP_SEED")) return std::strtoull(env, nullptr, 0);
  return 20240601;
}

// Texts over 80 bytes are cut to their first 60 bytes, unescaped, plus their length; shorter ones
// keep printable ASCII other than quote and backslash and show every other byte as \xHH, so
// "1,5\n" prints as "1,5\x0A".
std::string Printable(std::string_view text) {
  std::string out = "\"";
  if (text.size() > 80) {
    out += std::string(text.substr(0, 60)) + "...(" + std::to_string(text.size()) + " bytes)";
  } else {
    for (unsigned char c : text) {
      if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
        out += static_cast<char>(c);
      } else {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\x%02X", c);
        out += esc;
      }
    }
  }
  return out + "\"";
}

// %.17g is enough digits to tell any two doubles apart, and the hex bit pattern also separates -0
// from 0 and shows a NaN's bits.
std::string DoubleText(double d) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g (%016llX)", d,
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(d)));
  return buffer;
}

// Compares bit patterns rather than using ==, so 0 and -0 differ and two NaNs with the same bits
// agree.
bool SameDouble(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Counts disagreements and keeps the first few for the report.
struct Mismatches {
  // Callers raise checked once per case; count covers every disagreement, while first keeps only
  // the first 20 so the report stays short.
  long long count = 0;
  long long checked = 0;
  std::vector<std::string> first;
  void Add(std::string what) {
    if (first.size() < 20) first.push_back(std::move(what));
    ++count;
  }
  std::string Report() const {
    std::string out = std::to_string(count) + " of " + std::to_string(checked) + " disagree";
    for (const auto& s : first) out += "\n  " + s;
    return out;
  }
};

// MPFR's full exponent range for the moment, to form boundary values outside the extended one.
class WideRange {
 public:
  // Saves the range in force, normally the Model's extended one, and restores it on destruction,
  // so values such as 2^16384 can be formed without MPFR overflowing while the model's range comes
  // back afterwards.
  WideRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
  }
  ~WideRange() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }

 private:
  mpfr_exp_t emin_, emax_;
};

// x as "d.ddd…e±n" with the given number of significant digits, rounded in direction rnd.
std::string Scientific(mpfr_srcptr x, std::size_t digits, mpfr_rnd_t rnd) {
  // mpfr_get_str gives the digits with the point implied before the first one and e such that the
  // value is 0.ddd × 10^e, hence the exponent e - 1: 1234 at four digits comes back as "1234" with
  // e = 4 and becomes "1.234e3".
  mpfr_exp_t e;
  char* s = mpfr_get_str(nullptr, &e, 10, digits, x, rnd);
  std::string m = s;
  mpfr_free_str(s);
  std::string sign;
  if (m[0] == '-') {
    sign = "-";
    m.erase(0, 1);
  }
  return sign + m.substr(0, 1) + "." + m.substr(1) + "e" + std::to_string(e - 1);
}

// Texts around the exact value 2^e2 × (mantissa) at many lengths, cut below and above.
void TextsAround(mpfr_srcptr x, std::vector<std::string>* out) {
  // Rounding down and up at each of 39 lengths gives 78 texts per value, pairs that bracket it
  // from below and above ever more closely.
  for (std::size_t digits = 2; digits <= 40; ++digits) {
    out->push_back(Scientific(x, digits, MPFR_RNDD));
    out->push_back(Scientific(x, digits, MPFR_RNDU));
  }
}

// Each test builds its own model_ and bad_; the typed suite runs every test once for each
// arithmetic in Arithmetics.
template <class A>
class Sweep : public ::testing::Test {
 protected:
  // TextToNumber and the rounding to double against the model.
  void CheckText(std::string_view text, char decimal) {
    // Rejection must match rejection with the expected message; a text both accept must give the
    // same fields before the double rounding is compared, and any earlier disagreement returns at
    // once.
    ++bad_.checked;
    const ref::Number want = model_.TextToNumber(text, decimal);
    try {
      const rt::ExtendedBits got = FieldsOf<A>(bmi::TextToNumberWith<A>(text, decimal));
      if (!want.valid) {
        return bad_.Add(Printable(text) + ": accepted as " + Hex(got));
      }
      if (!(got == want.value)) {
        return bad_.Add(Printable(text) + ": " + Hex(got) + ", model " + Hex(want.value));
      }
    } catch (const rt::EConvertError& e) {
      if (want.valid) {
        return bad_.Add(Printable(text) + ": rejected, model " + Hex(want.value));
      }
      if (e.Message() != bmi::test::NotANumber(text))
        return bad_.Add(Printable(text) + ": message " + e.Message());
      return;
    }
    // Reached only when both accepted the text with equal fields, so the model's rounding of
    // want.value is what the implementation's double must equal, overflow included.
    const ref::Rounded rounded = model_.RoundToDouble(want.value);
    try {
      const double d = bmi::TextToDoubleWith<A>(text, decimal);
      if (rounded.overflow) return bad_.Add(Printable(text) + ": no overflow, " + DoubleText(d));
      if (!SameDouble(d, rounded.value)) {
        bad_.Add(Printable(text) + ": double " + DoubleText(d) + ", model " +
                 DoubleText(rounded.value));
      }
    } catch (const rt::EOverflow&) {
      if (!rounded.overflow)
        bad_.Add(Printable(text) + ": EOverflow, model " + DoubleText(rounded.value));
    }
  }

  // The value arrives as raw fields and is turned into A's value with ValueOf, so any encoding can
  // be formatted.
  void CheckNumberToText(rt::ExtendedBits value, char decimal) {
    ++bad_.checked;
    const std::string want = model_.NumberToText(value, decimal);
    const std::string got = bmi::NumberToTextWith<A>(ValueOf<A>(value), decimal);
    if (got != want) bad_.Add(Hex(value) + ": \"" + got + "\", model \"" + want + "\"");
  }
  // The widening is exact, so formatting a double here is formatting its extended value.
  void CheckDouble(double d, char decimal = '.') {
    CheckNumberToText(ref::WidenDouble(d), decimal);
  }

  // The scaling runs inside an A::Scope that is closed before the fields are read.
  void CheckScale(rt::ExtendedBits x, std::int32_t n) {
    ++bad_.checked;
    const rt::ExtendedBits want = model_.ScaleByPowerOfTen(x, n);
    typename A::Value v;
    {
      typename A::Scope scope;
      v = bmi::ScaleByPowerOfTenWith<A>(ValueOf<A>(x), n);
    }
    const rt::ExtendedBits got = FieldsOf<A>(v);
    if (!(got == want)) {
      bad_.Add(Hex(x) + " x 10^" + std::to_string(n) + ": " + Hex(got) + ", model " + Hex(want));
    }
  }

  // Any rt::Exception is matched to the model by class name and message; a result where the model
  // expects a fault, or a fault where it expects none, is recorded either way.
  void CheckAssessment(std::string_view weight, std::string_view height, char decimal) {
    ++bad_.checked;
    const ref::Outcome want = model_.Assess(weight, height, decimal);
    const std::string where = Printable(weight) + " / " + Printable(height) + ": ";
    try {
      const bmi::Assessment got = bmi::AssessWith<A>(weight, height, decimal);
      if (want.fault != ref::Fault::kNone) {
        return bad_.Add(where + "BMI " + DoubleText(got.bmi) + ", model " +
                        ref::FaultName(want.fault));
      }
      // The BMI must match bit for bit, the text exactly, and the verdict must be kVerdicts at the
      // model's band, 1 to 5.
      if (!SameDouble(got.bmi, want.bmi) || got.bmi_text != want.bmi_text ||
          got.verdict != kVerdicts[want.band]) {
        bad_.Add(where + DoubleText(got.bmi) + " \"" + got.bmi_text + "\" " +
                 std::string(got.verdict) + ", model " + DoubleText(want.bmi) + " \"" +
                 want.bmi_text + "\" band " + std::to_string(want.band));
      }
    } catch (const rt::Exception& e) {
      if (e.ClassName() != std::string_view(ref::FaultName(want.fault)) ||
          e.Message() != want.message) {
        bad_.Add(where + e.ClassName() + " " + Printable(e.Message()) + ", model " +
                 (want.fault == ref::Fault::kNone ? "BMI " + DoubleText(want.bmi)
                                                  : ref::FaultName(want.fault)));
      }
    }
  }

  // The seed is printed so that a failing run can be repeated through BMI_SWEEP_SEED.
  void ExpectNoMismatch() {
    std::printf("      %lld cases checked (seed %llu)\n", bad_.checked,
                static_cast<unsigned long long>(Seed()));
    EXPECT_EQ(bad_.count, 0) << bad_.Report();
  }

  ref::Model model_;
  Mismatches bad_;
};

TYPED_TEST_SUITE(Sweep, bmi::test::Arithmetics, bmi::test::ArithmeticName);

// The four random tests take 35, 5, 25 and 35 percent of SweepCases(), the whole count between
// them; one text in ten uses a comma as its decimal sign.
TYPED_TEST(Sweep, random_texts_convert_as_the_model_does) {
  TextGenerator gen(Seed());
  const long long n = SweepCases() * 35 / 100;
  for (long long i = 0; i < n; ++i) {
    const char decimal = gen.Chance(0.9) ? '.' : ',';
    this->CheckText(gen.Any(decimal), decimal);
  }
  this->ExpectNoMismatch();
}

TYPED_TEST(Sweep, random_scalings_round_as_the_model_does) {
  TextGenerator gen(Seed() + 1);
  const long long n = SweepCases() * 5 / 100;
  // This n, the power of ten, shadows the case count only inside the body; the loop condition
  // still reads the outer one.
  for (long long i = 0; i < n; ++i) {
    // Any finite normal extended value or a denormal one; mostly one whose product stays near
    // the range, so that the results cover the top and the denormals as well as the middle.
    const long n = gen.Int(-5200, 5119);
    // With the integer bit set (95%) the value is normal; otherwise the biased exponent stays 0
    // and x is denormal or zero.
    const std::uint64_t significand = gen.Bits() | (gen.Chance(0.95) ? 1ull << 63 : 0);
    long biased = 0;
    if (significand >> 63) {
      // 3.3219… is log2 10, so the exponent makes 10^n × x land within about 80 binades of 1; for
      // n = 100 that is 16383 − 332 = 16051 ± 80, while for n = 5000 it comes to about −227 and is
      // clamped to 1, leaving the product far from 1.
      biased = gen.Chance(0.3) ? gen.Int(1, 0x7FFE)
                               : 16383 - std::lround(n * 3.321928094887362) + gen.Int(-80, 80);
      biased = std::clamp(biased, 1L, 0x7FFEL);
    }
    const rt::ExtendedBits x{significand, static_cast<std::uint16_t>(biased)};
    this->CheckScale(x, static_cast<std::int32_t>(n));
  }
  this->ExpectNoMismatch();
}

TYPED_TEST(Sweep, random_values_format_as_the_model_does) {
  TextGenerator gen(Seed() + 2);
  const long long n = SweepCases() * 25 / 100;
  for (long long i = 0; i < n; ++i) {
    const char decimal = gen.Chance(0.9) ? '.' : ',';
    switch (gen.Int(0, 9)) {
      case 0:
      case 1:  // any bit pattern: normal, subnormal, zero, infinite, NaN
        this->CheckDouble(gen.AnyDouble(), decimal);
        break;
      case 2:  // subnormal doubles
        // Shifting right by 12 or more clears the sign and all 11 exponent bits, so the result is
        // a positive subnormal or zero.
        this->CheckDouble(std::bit_cast<double>(gen.Bits() >> gen.Int(12, 63)), decimal);
        break;
      case 3:
      case 4: {  // around a tie at the sixteenth digit
        // Fifteen digits plus a final 5 is a 16-digit text halfway between two 15-digit ones, as
        // "24.44444444444445" is between "24.4444444444444" and "24.4444444444445"; its nearest
        // double and up to three steps on either side test which way the formatting rounds.
        const std::string tie =
            std::to_string(gen.Int(100000000000000, 999999999999999)) + "5e" +
            std::to_string(gen.Chance(0.8) ? gen.Int(-25, 10) : gen.Int(-339, 292));
        double d = this->model_.NearestDouble(tie);
        const long steps = gen.Int(-3, 3);
        for (long s = 0; s < std::labs(steps); ++s) {
          d = std::nextafter(d, steps < 0 ? 0.0 : std::numeric_limits<double>::infinity());
        }
        this->CheckDouble(d, decimal);
        break;
      }
      case 5: {  // around the four cut-offs, and BMI-sized values
        const double cuts[] = {18.5, 23.0, 25.0, 30.0};
        double d = cuts[gen.Int(0, 3)];
        // Adding up to ±4096 to the bit pattern of a positive normal double moves it by that many
        // representable steps around the cut-off.
        const long steps = gen.Int(-1 << 12, 1 << 12);
        d = std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) + steps);
        this->CheckDouble(d, decimal);
        break;
      }
      case 6:
        // 53 random bits scaled by 2^-53 give a value in [0, 1) on an even grid, times 100 for
        // values the size of a BMI.
        this->CheckDouble(std::ldexp(static_cast<double>(gen.Bits() >> 11), -53) * 100, decimal);
        break;
      case 7: {  // spread evenly over the decades of the whole range
        const std::string text = "1." + gen.Digits(16) + "e" + std::to_string(gen.Int(-323, 308));
        this->CheckDouble(this->model_.NearestDouble(text), decimal);
        break;
      }
      default: {  // extended values that no double reaches
        // The integer bit is always set, so these are normal extended values, with exponents far
        // past the double range and either sign.
        const rt::ExtendedBits x{
            gen.Bits() | 1ull << 63,
            static_cast<std::uint16_t>(gen.Int(1, 0x7FFE) | (gen.Chance(0.5) << 15))};
        this->CheckNumberToText(x, decimal);
        break;
      }
    }
  }
  this->ExpectNoMismatch();
}

TYPED_TEST(Sweep, random_assessments_agree_with_the_model) {
  TextGenerator gen(Seed() + 3);
  ref::Model& model = this->model_;
  const long long n = SweepCases() * 35 / 100;
  long long typical = 0, typical_bad = 0;
  for (long long i = 0; i < n; ++i) {
    char decimal = gen.Chance(0.9) ? '.' : ',';
    std::string weight, height;
    switch (gen.Int(0, 9)) {
      case 0:
      case 1:
      case 2:
      case 3: {  // what people type; also in centimetres, negative or with spaces
        // Texts as people type them; one height in ten is drawn from the centimetre scale.
        weight = gen.BmiLike(0, 250, decimal);
        height = gen.Chance(0.9) ? gen.BmiLike(0, 2, decimal) : gen.BmiLike(50, 250, decimal);
        if (decimal == '.') {
          // Short texts: the two roundings give the one correct rounding.
          for (const std::string& t : {weight, height}) {
            const std::size_t point = t.find('.');
            // Counts a text as short when it has at most three characters without a point, or at
            // most three before it and four after it, as "72.25" does (point at 2, 5 − 2 = 3 ≤ 5).
            if (point == std::string::npos ? t.size() <= 3 : point <= 3 && t.size() - point <= 5) {
              ++typical;
              if (!SameDouble(bmi::TextToDoubleWith<TypeParam>(t, '.'), model.NearestDouble(t))) {
                ++typical_bad;
                ADD_FAILURE() << Printable(t) << " is not rounded as a single correct rounding";
              }
            }
          }
        }
        // Signs and padding are added after the short-text check, so that check only ever sees the
        // plain texts.
        if (gen.Chance(0.05)) weight = "-" + weight;
        if (gen.Chance(0.05)) height = "-" + height;
        if (gen.Chance(0.05)) weight = " " + weight + " ";
        break;
      }
      case 4:
      case 5:
      // The weight is a cut-off × h² with h the double nearest the height text, formed at 200 bits
      // and then cut to 4 to 20 digits, down or up, so the BMI falls just below or above the
      // cut-off; h = 1.6 and cut-off 23 give 58.88.
      case 6: {  // a weight that puts the BMI within a few units in the last place of a cut-off
        height = gen.BmiLike(1, 2, '.');
        const double h = model.NearestDouble(height);
        const double cuts[] = {18.5, 23.0, 25.0, 30.0};
        mpfr_t w;
        mpfr_init2(w, 200);
        mpfr_set_d(w, h, MPFR_RNDN);
        mpfr_sqr(w, w, MPFR_RNDN);
        mpfr_mul_d(w, w, cuts[gen.Int(0, 3)], MPFR_RNDN);
        weight = Scientific(w, static_cast<std::size_t>(gen.Int(4, 20)),
                            gen.Chance(0.5) ? MPFR_RNDD : MPFR_RNDU);
        mpfr_clear(w);
        if (decimal != '.') {
          for (std::string* t : {&weight, &height}) {
            // Scientific writes at most one point, so replacing the first one is enough for the
            // comma form.
            if (const std::size_t at = t->find('.'); at != std::string::npos) (*t)[at] = decimal;
          }
        }
        break;
      }
      case 7: {  // extremes: tiny, huge and zero in their many spellings
        // The fixed spellings are written for '.', so the decimal is forced for this case.
        decimal = '.';
        static const char* const kZeros[] = {"0",  "-0", "0.000",  "0e100",    "1e-400",
                                             "-.", ".",  "2e-324", "-1e-4999", "  0  "};
        auto extreme = [&]() -> std::string {
          if (gen.Chance(0.25)) return kZeros[gen.Int(0, 9)];
          // One to three digits with an exponent of ±420 lie well outside the double range,
          // driving the overflow, zero-square and invalid-operation outcomes.
          return (gen.Chance(0.2) ? "-" : "") + gen.Digits(gen.Int(1, 3), false) + "e" +
                 std::to_string(gen.Int(-420, 420));
        };
        weight = extreme();
        height = extreme();
        break;
      }
      default:  // any text at all, mostly valid
        weight = gen.Any(decimal);
        height = gen.Chance(0.5) ? gen.Any(decimal) : gen.BmiLike(0, 2, decimal);
        break;
    }
    this->CheckAssessment(weight, height, decimal);
  }
  EXPECT_EQ(typical_bad, 0) << "of " << typical;
  this->ExpectNoMismatch();
}

TYPED_TEST(Sweep, boundary_texts_agree_with_the_model) {
  std::vector<std::string> texts;
  // 10021 exponents × 7 mantissas, among them 2^63 − 1, 2^63 and 2^64 − 1, at integer-width limits
  // as well as the range edges.
  for (long k = -5010; k <= 5010; ++k) {
    const std::string e = std::to_string(k);
    for (const char* m : {"1e", "9.999999999999999999e", "5e", "0.5e", "9223372036854775807e",
                          "9223372036854775808e", "18446744073709551615e"}) {
      texts.push_back(m + e);
    }
  }
  {
    WideRange wide;
    mpfr_t x;
    mpfr_init2(x, 300);
    // The limits of the double and extended ranges, and the halfway points that decide them.
    const std::pair<long, long> points[] = {
        {(1L << 54) - 1, 1024 - 54},   // (2 - 2^-53) × 2^1023: rounds to infinity from here
        {(1L << 53) - 1, 1024 - 53},   // the largest double
        {1, -1075},                    // half the least subnormal: rounds to zero
        {3, -1076},                    // 1.5 × 2^-1075
        {3, -1075},                    // halfway between the two least subnormals
        {1, -1022},                    // the least normal double
        {(1L << 53) - 1, -1022 - 53},  // just below it
        {1, -16382},                   // the least normal extended
        {1, -16445},                   // the least denormal extended
        {1, -16446},                   // half of it
        {3, -16446},                   // 1.5 × the least denormal
    };
    for (auto [m, e] : points) {
      mpfr_set_ui_2exp(x, static_cast<unsigned long>(m), e, MPFR_RNDN);
      TextsAround(x, &texts);
    }
    // The extended maximum and the halfway point above it: (2 - 2^-63) and (2 - 2^-64) × 2^16383.
    for (unsigned long cut : {63ul, 64ul}) {
      mpfr_set_ui_2exp(x, 1, 16384, MPFR_RNDN);
      mpfr_t ulp;
      mpfr_init2(ulp, 300);
      mpfr_set_ui_2exp(ulp, 1, static_cast<long>(16383 - cut), MPFR_RNDN);
      mpfr_sub(x, x, ulp, MPFR_RNDN);
      mpfr_clear(ulp);
      TextsAround(x, &texts);
    }
    // Leaving the block restores the model's exponent range.
    mpfr_clear(x);
  }
  // Mantissas long enough to leave the extended range while they are folded, or nearly.
  TextGenerator gen(Seed() + 4);
  // Mantissas of 4920 to 5040 digits, around the 4933 digits of 10^4932, the largest power of ten
  // the model still accepts.
  for (long n = 4920; n <= 5040; ++n) {
    const std::size_t length = static_cast<std::size_t>(n);
    texts.push_back("1" + std::string(length, '0'));
    texts.push_back(std::string(length, '9'));
    texts.push_back(gen.Digits(n, false));
    std::string split = gen.Digits(n, false);
    // The point goes after at least one digit and before the last, and the negative exponent can
    // bring the value back into range.
    split.insert(static_cast<std::size_t>(gen.Int(1, n - 1)), 1, '.');
    texts.push_back(split + "e-" + std::to_string(gen.Int(0, 4999)));
    texts.push_back("0." + std::string(static_cast<std::size_t>(gen.Int(0, 200)), '0') +
                    gen.Digits(n, false));
  }
  // All boundary texts use '.'.
  for (const std::string& t : texts) this->CheckText(t, '.');
  this->ExpectNoMismatch();
}

TYPED_TEST(Sweep, boundary_values_format_as_the_model_does) {
  // Every power of two from the least subnormal 2^-1074 up to 2^1023, with the double on each
  // side.
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    for (double d : {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p)}) this->CheckDouble(d);
  }
  for (int k = -324; k <= 308; ++k) {
    double d = this->model_.NearestDouble("1e" + std::to_string(k));
    for (int s = 0; s < 3; ++s) d = std::nextafter(d, 0.0);
    // After three steps down, checks the seven doubles from three below the nearest double to 10^k
    // through three above it.
    for (int s = 0; s < 7; ++s, d = std::nextafter(d, HUGE_VAL)) this->CheckDouble(d);
  }
  // 999999999999999.9 rounds to 1000000000000000 at 15 digits, gaining a digit by the carry, while
  // 999999999999999.4 rounds down; the rest are the range's ends, infinities, NaN and both zeros.
  for (double d :
       {0.0001, 0.00001, 999999999999999.9, 1e15, 999999999999999.4,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), 0.0, -0.0}) {
    this->CheckDouble(d);
  }
  // The encodings with a biased exponent of zero or of all ones, canonical or not.
  for (std::uint16_t se : {0x0000, 0x8000, 0x7FFF, 0xFFFF}) {
    for (std::uint64_t m : {0x0ull, 0x1ull, 0x4000000000000000ull, 0x8000000000000000ull,
                            0xC000000000000000ull, 0xFFFFFFFFFFFFFFFFull}) {
      this->CheckNumberToText({m, se}, '.');
    }
  }
  this->ExpectNoMismatch();
}

// The model itself must reproduce the worked examples its rules come with.
TEST(ReferenceModel, reproduces_the_worked_examples) {
  ref::Model model;
  const ref::Number n = model.TextToNumber("5895.3198493031", '.');
  ASSERT_TRUE(n.valid);
  // The biased exponent 0x3FFF + 12 puts the value in [2^12, 2^13), where 5895 lies.
  EXPECT_EQ(n.value, (rt::ExtendedBits{0xB83A8F0D26C3B400, 0x3FFF + 12}));
  EXPECT_TRUE(SameDouble(model.RoundToDouble(n.value).value, 5895.3198493030995));
  EXPECT_EQ(model.NumberToText(ref::WidenDouble(24.44444444444445), '.'), "24.4444444444445");
  EXPECT_EQ(model.NumberToText(ref::WidenDouble(std::ldexp(1.0, -681)), '.'),
            "9.96719495109757E-206");
  EXPECT_EQ(model.NumberToText(ref::WidenDouble(0.00000015), ','), "1,5E-7");
  EXPECT_TRUE(model.TextToNumber("1e4932", '.').valid);
  EXPECT_FALSE(model.TextToNumber("1e4933", '.').valid);
  // 10^-4999 lies below the least denormal extended value and becomes zero.
  EXPECT_EQ(model.TextToNumber("1e-4999", '.').value, rt::ExtendedBits{});
  const ref::Outcome o = model.Assess("58.88", "1.6", '.');
  EXPECT_EQ(o.bmi_text, "23");
  EXPECT_EQ(o.band, 3);
  // 1e-200 squared is 1e-400, still nonzero in extended precision, and 70 / 1e-400 = 7e401
  // overflows the double.
  EXPECT_EQ(model.Assess("70", "1e-200", '.').fault, ref::Fault::kOverflow);
  // Both texts round to 0 as doubles, so the quotient is 0 / 0, which the model reports as an
  // invalid operation.
  EXPECT_EQ(model.Assess("1e-400", "1e-400", '.').fault, ref::Fault::kInvalidOp);
}

}  // namespace
