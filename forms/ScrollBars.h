// The rules of a window's scrolling. Which scroll bars it shows: one for each direction in which
// the client area is smaller than what the controls cover; a bar takes room from the client
// area, which can make the other bar necessary too. And how far it scrolls to bring a control
// into view.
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

// Along one axis, scrolled to position with view pixels in sight: the least scrolling that shows
// [start, start + size), or its start where it is longer than the view, kept in [0, maximum].
int ScrollPositionShowing(int position, int start, int size, int view, int maximum);

}  // namespace forms
