// The five bands: lower bounds inclusive, upper bounds exclusive, compared on the double.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "assessment/Verdict.h"

namespace bmi {
namespace {

// One case: a BMI and the band BandOf must give, numbered 1 for the lowest up to 5.
struct Row {
  double bmi;
  int band;
};

TEST(Verdict, each_cut_off_belongs_to_the_band_above_it) {
  const double inf = std::numeric_limits<double>::infinity();
  // Each cut-off (18.5, 23, 25, 30) is paired with the double just below it, from nextafter, so
  // that the lower bound is inclusive and the upper exclusive down to one ulp; negative values and
  // both zeros fall in band 1.
  const Row rows[] = {
      {-std::numeric_limits<double>::max(), 1},
      {-0.0, 1},
      {0.0, 1},
      {std::nextafter(18.5, 0.0), 1},
      {18.5, 2},
      {std::nextafter(23.0, 0.0), 2},
      {23.0, 3},
      {std::nextafter(25.0, 0.0), 3},
      {25.0, 4},
      {std::nextafter(30.0, 0.0), 4},
      {30.0, 5},
      {std::nextafter(30.0, inf), 5},
      {std::numeric_limits<double>::max(), 5},
  };
  for (const Row& row : rows) EXPECT_EQ(BandOf(row.bmi), row.band) << row.bmi;
}

TEST(Verdict, each_band_has_its_text) {
  EXPECT_EQ(VerdictText(1), "您的體重過瘦");
  EXPECT_EQ(VerdictText(2), "您的體重屬於正常");
  EXPECT_EQ(VerdictText(3), "您的體重屬於肥胖");
  EXPECT_EQ(VerdictText(4), "您的體重屬於肥胖第一級");
  EXPECT_EQ(VerdictText(5), "您的體重屬於肥胖第二級");
}

}  // namespace
}  // namespace bmi
