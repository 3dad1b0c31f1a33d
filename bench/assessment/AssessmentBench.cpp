// The conversions and the whole assessment against the C and C++ libraries' own conversions.
// Run a Release build: assessment_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "assessment/Assessment.h"
#include "assessment/NumberSettings.h"
#include "assessment/NumberToText.h"
#include "assessment/TextToNumber.h"
#include "runtime/Exception.h"

namespace {

// A height, a weight and three 17-digit texts (one with an exponent).
#define BMI_TEXTS(name)                                                           \
  BENCHMARK_CAPTURE(name, 1.75, std::string("1.75"));                             \
  BENCHMARK_CAPTURE(name, 70.25, std::string("70.25"));                           \
  BENCHMARK_CAPTURE(name, 17_digits, std::string("22.857142857142858"));          \
  BENCHMARK_CAPTURE(name, 17_digit_fraction, std::string("0.30000000000000004")); \
  BENCHMARK_CAPTURE(name, 17_digits_exponent, std::string("1.7976931348623157e308"))

void TextToNumber(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(bmi::TextToNumber(text));
}
void TextToDouble(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(bmi::TextToDouble(text));
}
void Strtod(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(std::strtod(text.c_str(), nullptr));
}
void FromChars(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    double d;
    benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), d));
    benchmark::DoNotOptimize(d);
  }
}
BMI_TEXTS(TextToNumber);
BMI_TEXTS(TextToDouble);
BMI_TEXTS(Strtod);
BMI_TEXTS(FromChars);

// BMI values as the assessment produces them.
#define BMI_VALUES(name)                                           \
  BENCHMARK_CAPTURE(name, 22.857142857142858, 22.857142857142858); \
  BENCHMARK_CAPTURE(name, 24.999999999999996, 24.999999999999996); \
  BENCHMARK_CAPTURE(name, 18.5, 18.5);                             \
  BENCHMARK_CAPTURE(name, 0.002285714285714286, 0.002285714285714286)

void NumberToText(benchmark::State& state, double value) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(bmi::DoubleToText(value));
  }
}
void Snprintf(benchmark::State& state, double value) {
  for (auto _ : state) {
    char buffer[64];
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15g", value));
    benchmark::DoNotOptimize(std::string(buffer));
  }
}
void ToChars(benchmark::State& state, double value) {
  for (auto _ : state) {
    char buffer[64];
    benchmark::DoNotOptimize(value);
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    benchmark::DoNotOptimize(std::string(buffer, r.ptr));
  }
}
BMI_VALUES(NumberToText);
BMI_VALUES(Snprintf);
BMI_VALUES(ToChars);

void Assess(benchmark::State& state, const char* weight, const char* height) {
  for (auto _ : state) benchmark::DoNotOptimize(bmi::Assess(weight, height));
}
BENCHMARK_CAPTURE(Assess, 70_over_1.75, "70", "1.75");
BENCHMARK_CAPTURE(Assess, 58.88_over_1.6, "58.88", "1.6");

// The yardstick for the whole assessment: the C library's conversions doing the same work, both
// texts read with strtod and the quotient written with "%.15g" into a string.
void LibraryAssess(benchmark::State& state, const char* weight, const char* height) {
  for (auto _ : state) {
    const double w = std::strtod(weight, nullptr);
    const double h = std::strtod(height, nullptr);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", w / (h * h));
    benchmark::DoNotOptimize(std::string(buffer));
  }
}
BENCHMARK_CAPTURE(LibraryAssess, 70_over_1.75, "70", "1.75");
BENCHMARK_CAPTURE(LibraryAssess, 58.88_over_1.6, "58.88", "1.6");

void AssessError(benchmark::State& state, const char* weight, const char* height) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(bmi::Assess(weight, height));
    } catch (const rt::Exception& e) {
      benchmark::DoNotOptimize(e.Message().size());
    }
  }
}
BENCHMARK_CAPTURE(AssessError, abc, "abc", "1.75");
BENCHMARK_CAPTURE(AssessError, zero_height, "70", "0");

// A long text must cost time in proportion to its length: a valid one (a fraction that
// vanishes) and one that overflows the extended range and raises, quoting itself.
void TextToNumberLongValid(benchmark::State& state) {
  const std::string text = "0." + std::string(static_cast<std::size_t>(state.range(0)), '0') + "1";
  for (auto _ : state) benchmark::DoNotOptimize(bmi::TextToNumber(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(TextToNumberLongValid)->RangeMultiplier(8)->Range(64, 1 << 21)->Complexity(benchmark::oN);

void TextToNumberLongInvalid(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), '7');
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(bmi::TextToNumber(text));
    } catch (const rt::EConvertError& e) {
      benchmark::DoNotOptimize(e.Message().size());
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(TextToNumberLongInvalid)
    ->RangeMultiplier(8)
    ->Range(8192, 1 << 21)
    ->Complexity(benchmark::oN);

}  // namespace
