// How many random cases the sweeps run: one number, BMI_SWEEP_CASES in the environment, or else
// the build's default (tests/CMakeLists.txt: more with BMI_LONG_TESTS, fewer under the
// sanitizers). Each sweep runs its share of it.
#pragma once

#include <cstdlib>

namespace bmi::test {

inline long long SweepCases() {
  if (const char* env = std::getenv("BMI_SWEEP_CASES")) return std::atoll(env);
  return BMI_SWEEP_CASES;
}

// A sweep that reports each disagreement stops after this many; one is a failure already.
inline constexpr int kReportedMismatches = 10;

}  // namespace bmi::test
