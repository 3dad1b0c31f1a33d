#include "forms/ScrollBars.h"

#include <algorithm>

namespace forms {

ScrollBars ScrollBarsFor(int extent_width, int extent_height, int client_width, int client_height,
                         int bar_width, int bar_height) {
  ScrollBars bars;
  // Two rounds settle it: a bar can only add the other, never take it away.
  for (int round = 0; round < 2; ++round) {
    bars.horizontal = extent_width > client_width - (bars.vertical ? bar_width : 0);
    bars.vertical = extent_height > client_height - (bars.horizontal ? bar_height : 0);
  }
  return bars;
}

int ScrollPositionShowing(int position, int start, int size, int view, int maximum) {
  if (start < position)
    position = start;
  else if (start + size > position + view)
    position = std::min(start, start + size - view);
  return std::clamp(position, 0, maximum);
}

}  // namespace forms
