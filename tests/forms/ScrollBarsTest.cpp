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

TEST(ScrollPositionShowing, scrolls_as_little_as_brings_the_span_into_view) {
  // A view of 100 pixels that scrolls from 0 to 500.
  struct Case {
    int position, start, size;
    int expected;
  };
  const Case cases[] = {
      {50, 60, 20, 50},      // in view already: no scrolling
      {50, 50, 100, 50},     // exactly the view
      {50, 10, 20, 10},      // above the view: its start comes to the top
      {0, 80, 20, 0},        // ends on the view's last pixel
      {0, 81, 20, 1},        // one pixel past it
      {0, 150, 30, 80},      // below the view: its end comes to the bottom
      {0, 200, 150, 200},    // longer than the view: its start, not its end
      {250, 200, 150, 200},  // longer, and its start above the view
      {0, 590, 20, 500},     // no further than the far end
      {10, -5, 20, 0},       // no further than the near end
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrollPositionShowing(c.position, c.start, c.size, 100, 500), c.expected)
        << "at " << c.position << ": " << c.start << " + " << c.size;
}

}  // namespace
}  // namespace forms
