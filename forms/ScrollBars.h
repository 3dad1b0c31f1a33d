// Which scroll bars a window shows: one for each direction in which the client area is smaller
// than what the controls cover. A bar takes room from the client area, which can make the
// other bar necessary too.
#pragma once

namespace forms {

struct ScrollBars {
  bool horizontal = false;
  bool vertical = false;
  friend bool operator==(const ScrollBars&, const ScrollBars&) = default;
};

// extent: how far right and down the controls reach; client: the area without bars;
// bar_width: the vertical bar's width; bar_height: the horizontal bar's height.
ScrollBars ScrollBarsFor(int extent_width, int extent_height, int client_width, int client_height,
                         int bar_width, int bar_height);

}  // namespace forms
