// The whole assessment and each conversion on the software arithmetic and on the x87 unit, with
// the texts people type: weights of 40 to 140 kg and heights of 1.45 to 2.05 m, with one or two
// decimals. The software path is meant to cost at most three times the hardware one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assessment/Assessment.h"
#include "assessment/NumberToText.h"
#include "assessment/TextToNumber.h"
#include "runtime/SoftArith.h"
#include "runtime/X87Arith.h"

namespace {

struct Person {
  std::string weight;
  std::string height;
  double bmi;
};

const std::vector<Person>& People() {
  static const std::vector<Person> people = [] {
    std::vector<Person> v;
    for (int i = 0; i < 256; ++i) {
      char w[16], h[16];
      const int grams = 40000 + (i * 3931) % 100000;  // spread over the range, not sorted
      const int cm = 145 + (i * 37) % 61;
      // Whole kilograms, or one or two decimals.
      if (i % 3 == 0) {
        std::snprintf(w, sizeof w, "%d", grams / 1000);
      } else {
        std::snprintf(w, sizeof w, "%.*f", i % 2 + 1, grams / 1000.0);
      }
      std::snprintf(h, sizeof h, "%.2f", cm / 100.0);
      v.push_back({w, h, 0});
      v.back().bmi = bmi::AssessWith<rt::X87Arith>(v.back().weight, v.back().height, '.').bmi;
    }
    return v;
  }();
  return people;
}

template <class A>
void Assess(benchmark::State& state) {
  const auto& people = People();
  std::size_t i = 0;
  for (auto _ : state) {
    const Person& p = people[i++ % people.size()];
    benchmark::DoNotOptimize(bmi::AssessWith<A>(p.weight, p.height, '.'));
  }
}

template <class A>
void TextToNumber(benchmark::State& state) {
  const auto& people = People();
  std::size_t i = 0;
  for (auto _ : state) {
    const Person& p = people[i++ % people.size()];
    benchmark::DoNotOptimize(bmi::TextToNumberWith<A>(i % 2 ? p.weight : p.height, '.'));
  }
}

template <class A>
void NumberToText(benchmark::State& state) {
  const auto& people = People();
  std::size_t i = 0;
  for (auto _ : state) {
    const Person& p = people[i++ % people.size()];
    benchmark::DoNotOptimize(bmi::NumberToTextWith<A>(A::FromDouble(p.bmi), '.'));
  }
}

// The arithmetic of the assessment alone: square, quotient and the rounding to double.
template <class A>
void BodyMassIndex(benchmark::State& state) {
  const auto& people = People();
  std::vector<std::pair<double, double>> inputs;
  for (const Person& p : people) {
    inputs.emplace_back(bmi::TextToDoubleWith<rt::X87Arith>(p.weight, '.'),
                        bmi::TextToDoubleWith<rt::X87Arith>(p.height, '.'));
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [weight, height] = inputs[i++ % inputs.size()];
    benchmark::DoNotOptimize(bmi::BodyMassIndexWith<A>(weight, height));
  }
}

BENCHMARK(Assess<rt::X87Arith>)->Name("Assess/x87");
BENCHMARK(Assess<rt::SoftArith>)->Name("Assess/software");
BENCHMARK(TextToNumber<rt::X87Arith>)->Name("TextToNumber/x87");
BENCHMARK(TextToNumber<rt::SoftArith>)->Name("TextToNumber/software");
BENCHMARK(NumberToText<rt::X87Arith>)->Name("NumberToText/x87");
BENCHMARK(NumberToText<rt::SoftArith>)->Name("NumberToText/software");
BENCHMARK(BodyMassIndex<rt::X87Arith>)->Name("BodyMassIndex/x87");
BENCHMARK(BodyMassIndex<rt::SoftArith>)->Name("BodyMassIndex/software");

}  // namespace
