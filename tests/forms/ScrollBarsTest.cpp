#include <gtest/gtest.h>

#include "forms/ScrollBars.h"

namespace forms {
namespace {

TEST(ScrollBarsFor, shows_a_bar_exactly_where_the_client_area_is_smaller_than_the_controls_extent) {
  // Controls reaching to 641 x 381, bars 16 thick.
  struct Case {
    int client_width, client_height;
    bool horizontal, vertical;
  };
  const Case cases[] = {
      {641, 381, false, false},  // exactly the extent
      {700, 500, false, false},
      {640, 500, true, false},  // one pixel too narrow
      {700, 380, false, true},  // one pixel too low
      {640, 380, true, true},
      // A bar takes room from the other direction and so may call for the other bar too.
      {640, 396, true, true},  // under the horizontal bar 380 is left: too low
      {640, 397, true, false},
      {657, 380, false, true},
      {656, 380, true, true},
      {0, 0, true, true},
  };
  for (const Case& c : cases) {
    const ScrollBars bars = ScrollBarsFor(641, 381, c.client_width, c.client_height, 16, 16);
    EXPECT_EQ(bars, (ScrollBars{c.horizontal, c.vertical}))
        << c.client_width << " x " << c.client_height;
  }
}

TEST(ScrollBarsFor, needs_no_bars_for_no_controls) {
  EXPECT_EQ(ScrollBarsFor(0, 0, 0, 0, 16, 16), ScrollBars{});
}

}  // namespace
}  // namespace forms
