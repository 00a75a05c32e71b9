// See ScreenSnap.h.
#include "frame/ScreenSnap.h"

#include <cstdlib>

namespace frame_snap {

Point SnapToWorkArea(const Rect& window, const Rect& workArea, int distance) {
  Point at{window.left, window.top};
  const int width = window.Width(), height = window.Height();
  // Strict comparison on the absolute gap: with distance 10, an edge 9 pixels inside or outside
  // snaps, one 10 pixels away does not.
  auto near = [distance](int edge, int target) { return std::abs(edge - target) < distance; };
  // Right and bottom first: the left and top rules override them.
  if (near(window.right, workArea.right)) at.x = workArea.right - width;
  if (near(window.bottom, workArea.bottom)) at.y = workArea.bottom - height;
  if (near(window.left, workArea.left)) at.x = workArea.left;
  if (near(window.top, workArea.top)) at.y = workArea.top;
  return at;
}

Point SnapVisibleFrame(const Rect& window, const Rect& outset, const Rect& workArea, int distance) {
  // The window's rectangle grown by the outset on each side, the frame the user sees.
  const Rect visible{window.left - outset.left, window.top - outset.top, window.right + outset.right,
                     window.bottom + outset.bottom};
  const Point at = SnapToWorkArea(visible, workArea, distance);
  // Adding the outset back turns the snapped frame corner into the window's corner.
  return {at.x + outset.left, at.y + outset.top};
}

}  // namespace frame_snap
