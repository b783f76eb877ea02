#include "app/desktop/core/FillGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace desktop {
namespace {

constexpr float kTwoPi = 6.28318530717958f;
constexpr float kEllipseStep = kTwoPi / 96;  // outline step of a round fill

// The direction on screen (y down) of an edge's middle seen from the centre.
math::Vec2 OriginDirection(int origin) {
  switch (origin) {
    case 1:
      return {1, 0};
    case 2:
      return {0, -1};
    case 3:
      return {-1, 0};
    default:
      return {0, 1};
  }
}

// `d` turned by `angle` radians clockwise on screen (y down), or counter-clockwise for a negative angle.
math::Vec2 Turn(math::Vec2 d, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

// The clockwise angle in [0, 2π) from `from` to `to`.
float ClockwiseAngle(math::Vec2 from, math::Vec2 to) {
  float a = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
  if (a < 0) a += kTwoPi;
  return a;
}

}  // namespace

gui::Rect LinearFillRect(const gui::Rect& rect, float fill, ui::FillMethod method, int origin) {
  fill = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
  gui::Rect shown = rect;
  if (method == ui::FillMethod::kVertical) {
    shown.height = rect.height * fill;
    if (origin == 0) shown.y = rect.y + rect.height - shown.height;  // grows up from the bottom
  } else {
    shown.width = rect.width * fill;
    if (origin == 1) shown.x = rect.x + rect.width - shown.width;  // grows left from the right
  }
  return shown;
}

void RadialFillFan(const gui::Rect& rect, float fill, int origin, bool clockwise, bool ellipse,
                   std::vector<math::Vec2>& out) {
  out.clear();
  fill = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
  const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
  if (fill <= 0 || hw <= 0 || hh <= 0) return;
  const math::Vec2 centre{rect.x + hw, rect.y + hh};
  const math::Vec2 start = OriginDirection(origin);
  const float sweep = fill * kTwoPi;
  const float sign = clockwise ? 1.0f : -1.0f;

  // The outline point in direction `d` (unit length) from the centre.
  auto Outline = [&](math::Vec2 d) -> math::Vec2 {
    if (ellipse) {
      const float t = 1.0f / std::sqrt((d.x * d.x) / (hw * hw) + (d.y * d.y) / (hh * hh));
      return centre + d * t;
    }
    const float tx = std::abs(d.x) > 1e-7f ? hw / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-7f ? hh / std::abs(d.y) : 1e30f;
    return centre + d * std::min(tx, ty);
  };

  // The angles (from the start, in the sweep's sense) at which the outline must have a point: the start,
  // the end, and between them the rectangle's corners or the ellipse's steps.
  std::array<float, 4> corners{};
  int cornerCount = 0;
  if (!ellipse) {
    const math::Vec2 c[] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
    for (const math::Vec2& corner : c) {
      const math::Vec2 d = glm::normalize(corner);
      const float a = clockwise ? ClockwiseAngle(start, d) : ClockwiseAngle(d, start);
      if (a > 0 && a < sweep) corners[static_cast<std::size_t>(cornerCount++)] = a;
    }
    for (int i = 1; i < cornerCount; ++i)  // at most four: insertion sort
      for (int k = i;
           k > 0 && corners[static_cast<std::size_t>(k - 1)] > corners[static_cast<std::size_t>(k)]; --k)
        std::swap(corners[static_cast<std::size_t>(k - 1)], corners[static_cast<std::size_t>(k)]);
  }

  out.push_back(centre);
  out.push_back(Outline(start));
  if (ellipse) {
    for (float a = kEllipseStep; a < sweep; a += kEllipseStep)
      out.push_back(Outline(Turn(start, sign * a)));
  } else {
    for (int i = 0; i < cornerCount; ++i)
      out.push_back(Outline(Turn(start, sign * corners[static_cast<std::size_t>(i)])));
  }
  out.push_back(Outline(Turn(start, sign * sweep)));
}

}  // namespace desktop
