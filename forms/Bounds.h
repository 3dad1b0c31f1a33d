// A rectangle as the layouts give it: its left and top edges and its size, in pixels.
#pragma once

namespace forms {

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace forms
