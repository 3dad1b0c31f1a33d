// The geometry the controls take from their font and size: an edit box's height, a radio
// group's items.
#include <gtest/gtest.h>

#include <vector>

#include "forms/Bounds.h"
#include "forms/TEdit.h"
#include "forms/TRadioGroup.h"

namespace forms {
namespace {

TEST(EditHeight, is_the_character_cell_and_eight_borders) {
  EXPECT_EQ(EditHeight(13), 21);
  EXPECT_EQ(EditHeight(16), 24);
  EXPECT_EQ(EditHeight(13, 2), 29);
}

TEST(RadioItemBounds, lays_items_out_in_columns_that_fill_from_the_top) {
  // The stored group: two items side by side, 87 x 15, at 8 and 95, 14 below the top.
  EXPECT_EQ(RadioItemBounds(185, 33, 2, 2, 13),
            (std::vector<Bounds>{{8, 14, 87, 15}, {95, 14, 87, 15}}));
  // One column: the rows share the height, and half the remainder goes above them.
  EXPECT_EQ(RadioItemBounds(185, 65, 3, 1, 13),
            (std::vector<Bounds>{{8, 15, 175, 15}, {8, 30, 175, 15}, {8, 45, 175, 15}}));
  // Three items in two columns: the first column holds two.
  EXPECT_EQ(RadioItemBounds(210, 60, 3, 2, 13),
            (std::vector<Bounds>{{8, 14, 100, 21}, {8, 35, 100, 21}, {108, 14, 100, 21}}));
  EXPECT_TRUE(RadioItemBounds(185, 33, 0, 2, 13).empty());
  // Too small a group gives empty items, never negative sizes.
  for (const Bounds& b : RadioItemBounds(5, 5, 2, 2, 13)) {
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.height, 0);
  }
}

}  // namespace
}  // namespace forms
