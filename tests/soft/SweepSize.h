// How many random cases the sweeps run: a few seconds in the normal suite, over ten million
// operations and ten million whole assessments with BMI_LONG_TESTS.
#pragma once

namespace softtest {

#if defined(BMI_LONG_TESTS)
inline constexpr long kOperationsPerKind = 1'500'000;  // eight kinds
inline constexpr long kRandomTexts = 2'000'000;
inline constexpr long kRandomAssessments = 10'000'000;
#else
inline constexpr long kOperationsPerKind = 100'000;
inline constexpr long kRandomTexts = 100'000;
inline constexpr long kRandomAssessments = 100'000;
#endif

// A sweep stops reporting after this many disagreements; one is a failure already.
inline constexpr int kReportedMismatches = 10;

}  // namespace softtest
