#pragma once
// The part of an Image that its fill shows (ui::Image: fillAmount, fillMethod, fillOrigin, fillClockwise),
// as geometry in screen pixels (origin top-left, y down).
#include <vector>

#include "platform/gui/Rect.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"

namespace desktop {

// Horizontal and vertical fills: the shown part of `rect` (origin 0 is the left or the bottom edge, 1 the
// right or the top edge). `fill` is clamped to 0..1.
gui::Rect LinearFillRect(const gui::Rect& rect, float fill, ui::FillMethod method, int origin);

// Radial360 fill: a fan around the rectangle's centre, written to `out` as the centre followed by the
// outline points in sweep order (every point of the fan's outline, rectangle corners included, so the
// triangles (out[0], out[i], out[i + 1]) cover exactly the shown part). The sweep starts at the middle of
// the edge `origin` names (0 bottom, 1 right, 2 top, 3 left) and turns clockwise on screen unless
// `clockwise` is false. With `ellipse` the outline follows the ellipse inscribed in the rectangle instead
// (a round picture). Fewer than three points means nothing is shown. `out` is cleared first; it keeps its
// capacity, so a reused vector does not allocate in a steady frame.
void RadialFillFan(const gui::Rect& rect, float fill, int origin, bool clockwise, bool ellipse,
                   std::vector<math::Vec2>& out);

}  // namespace desktop
